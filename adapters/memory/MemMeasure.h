// MemMeasure: a measure of an in-memory cube, owned by the cube and stood for by one
// member of the measure dimension. The toolkit's measure keeps the rollups and the format
// string the builder declares, and the currency and unit of measure it may give; the
// names and texts are the member's.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAMeasure.h"

class MemMember;

//! A measure of a MemCube.
class MemMeasure : public OVRAMeasure {
public:
    //! The measure `member` stands for (the member outlives it: both live as long as the
    //! cube), with its rollup types and its format string.
    MemMeasure(MemMember* member, RollupType_e rollup, RollupType_e timeRollup, OVRAFormatStringType formatType,
               const I18NString& formatString);

    //! The member's unique name.
    void GetUniqueName(I18NString& out) override;
    //! The member's name.
    void GetName(I18NString& out) override;
    //! The member's caption.
    int GetCaption(OVRAString& out) override;
    //! The member's description.
    int GetDescription(OVRAString& out) override;
    //! Empty: a stored value may sit at any level.
    BRNSmartPointer<OVRALevel> LevelScope() override;
    //! The level the builder declared for `dimension`; null when it declared none.
    BRNSmartPointer<OVRALevel> LevelScope(const BRNSmartPointer<OVRADimension>& dimension) override;
    //! Declares that the measure applies to the dimension of `level` at `level`, in place of
    //! any level declared for that dimension before.
    void SetLevelScope(const BRNSmartPointer<OVRALevel>& level);
    //! Non-zero once the builder made the measure a currency amount.
    int IsCurrency() override { return m_currency; }

    //! Makes the measure a currency amount in the currency of `codeId` (an id of the
    //! connection's string set).
    void SetCurrency(uint32_t codeId) {
        m_currency = 1;
        m_currencyCodeId = codeId;
    }
    //! Gives the measure the unit of measure of `unitId` (an id of the connection's string set).
    void SetUnitOfMeasure(uint32_t unitId) { m_unitOfMeasureId = unitId; }

private:
    MemMember* m_member;  //!< not owned
    int m_currency = 0;
    std::vector<BRNSmartPointer<OVRALevel>> m_scopes;  //!< at most one level per dimension
};
