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

// --- message numbers
inline constexpr uint32_t InternalErrorMsg = 0x99dc4619;  //!< %1 source file, %2 line
inline constexpr uint32_t CancelMsg = 5;                   //!< host catalogue: query cancelled

}  // namespace OVRAMsg
