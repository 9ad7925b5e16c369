// Error codes and catalogue message numbers of the toolkit, each named once by its role.
// Codes are the host-exception codes (-5050xxx); message numbers belong to the catalogue
// "kelvotrzmsgs" unless their name says otherwise.
#pragma once

#include <cstdint>

namespace OVRAMsg {

inline constexpr const char* CATALOGUE = "kelvotrzmsgs";
inline constexpr const char* PROPERTY_NAMES_CATALOGUE = "kelvotrzmsgs_not_retranslatable";
inline constexpr const char* HOST_CATALOGUE = "vkapimsgs";

// --- codes
inline constexpr long INTERNAL_ERROR_CODE = -5050002;
inline constexpr long CANCEL_CODE = -5;  //!< host catalogue "vkapimsgs"
inline constexpr long NAME_NO_OPEN_MARK_CODE = -5050010;   //!< a unique-name part lacks its opening mark
inline constexpr long NAME_NO_CLOSE_MARK_CODE = -5050011;  //!< a unique-name part lacks its closing mark
inline constexpr long NAME_BAD_PART_END_CODE = -5050012;   //!< a closing mark not followed by a separator or the end
inline constexpr long BAD_ESCAPE_CODE = -5050048;          //!< "&" not followed by four hexadecimal digits

// --- message numbers
inline constexpr uint32_t InternalErrorMsg = 0x99dc4619;  //!< %1 source file, %2 line
inline constexpr uint32_t CancelMsg = 5;                   //!< host catalogue: query cancelled
inline constexpr uint32_t NameNoOpenMarkMsg = 0x99d93a1e;   //!< %1 the unique name
inline constexpr uint32_t NameNoCloseMarkMsg = 0x99dc7e8a;  //!< %1 the unique name
inline constexpr uint32_t NameBadPartEndMsg = 0x99d4305c;   //!< %1 the unique name
inline constexpr uint32_t BadEscapeMsg = 0x99dd496d;        //!< no parameter

}  // namespace OVRAMsg
