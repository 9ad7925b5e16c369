// MemCube: the in-memory adapter's cube. Besides what every cube holds (dimensions,
// measures, the default measure) it keeps two tables: every element of the cube by its
// unique name, so that names resolve with one hash lookup however many members there
// are, and the stored cell values, keyed by one member per dimension.
//
// The cube is built in memory by MemBuilder before it is used, so loading it only parses
// its measures' format strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRACube.h"
#include "memory/MemValue.h"

class MemConnection;
class MemConversion;
class MemFacts;
class MemMember;
class MemUnit;
struct MemConversionFields;
struct MemUnitFields;
class OVRAResult;

//! A cube whose members and cells are held in memory.
class MemCube : public OVRACube {
public:
    //! An empty cube named `name` of `schema` (and its catalog) on `connection`.
    MemCube(MemConnection* connection, OVRASchema* schema, const I18NString& name);
    ~MemCube() override;

    //! Gives the measures their format property sets and marks the cube loaded: everything
    //! else was built in memory already.
    void Load() override;
    //! Nothing.
    void ReservedOperation() override;
    //! Nothing: Load left nothing to finish.
    void PostLoad() override;
    //! The dimension, hierarchy, level or member named `uniqueName`, when its kind is in
    //! `kindMask`, a member also among the calculated members of the connection's current
    //! query; empty otherwise.
    void ParseUniqueName(BRNSmartPointer<OVRAElement>& element, uint32_t kindMask, const I18NString& uniqueName,
                         int reserved, int inaccessibleMembers) override;

    //! Appends the dimensions, and notes the call and the hidden-objects flag it saw.
    void GetDimensionList(std::vector<BRNSmartPointer<OVRADimension>>& out) override;
    using OVRACube::GetDimensionList;
    //! The hidden-objects flag the last GetDimensionList saw.
    int32_t HiddenObjectsFlagSeen() const { return m_hiddenObjectsSeen; }
    //! How many times the dimensions were listed.
    uint32_t DimensionListCalls() const { return m_dimensionListCalls; }
    //! The children declared kept out of member lists for the member with code `memberCode`,
    //! appended to `out`; 1 when any were declared, else 0. The code is looked up exactly.
    int LoadSuppressedMemberChildren(I18NString memberCode, std::vector<BRNSmartPointer<OVRAMember>>& out) override;
    //! Declares `children` kept out of member lists below the member with code `memberCode`.
    void DeclareSuppressedChildren(const I18NString& memberCode, std::vector<BRNSmartPointer<OVRAMember>> children);
    //! How many LoadSuppressedMemberChildren calls the cube answered.
    uint32_t SuppressedChildLoads() const { return m_suppressedLoads; }

    // --- units and conversions ---------------------------------------------------------------
    //! Appends the units named exactly `filter`, or every unit when it is empty.
    void GetUnitList(std::vector<OVRAUnit*>& out, I18NString& filter) override;
    //! Appends the conversions whose source, target and name equal `source`, `target` and
    //! `name`, an empty text matching any.
    void GetConversionList(std::vector<OVRAConversion*>& out, I18NString& source, I18NString& target,
                           I18NString& name) override;
    //! A new unit of the cube (MemBuilder::AddUnit declares it).
    MemUnit* AddUnit(const MemUnitFields& fields);
    //! A new conversion of the cube (MemBuilder::AddConversion declares it).
    MemConversion* AddConversion(const MemConversionFields& fields);

    // --- the index of unique names ----------------------------------------------------------
    //! The element named `uniqueName`; null when none.
    OVRAElement* FindElement(const I18NString& uniqueName) const;
    //! The member named `uniqueName`; null when no member is.
    MemMember* FindMember(const I18NString& uniqueName) const;
    //! Enters `element` under `uniqueName`, which must be new, and answers the cube's own
    //! copy of the name, which lives as long as the cube.
    const I18NString& AddElement(OVRAElement* element, const I18NString& uniqueName);
    //! A new number for a member, unique in the cube: its hash key.
    uint32_t NextMemberSerial() { return m_memberCount++; }

    // --- stored cells ---------------------------------------------------------------------------
    //! Stores `value` in the cell of `members`, one per dimension in dimension order
    //! (MemBuilder::SetCell checks them), replacing what was stored there.
    void StoreCell(const std::vector<OVRAMember*>& members, const MemValue& value);
    //! The value stored in the cell of `domain` (one member per dimension, in any order; a
    //! dimension left out stands at its default member); the null result when none is.
    //! The value carries its measure's format property set.
    BRNSmartPointer<OVRAResult> CellValue(const std::vector<BRNSmartPointer<OVRAMember>>& domain);
    //! The key of the cell of `domain`: one member per dimension in dimension order, a
    //! dimension left out at its default member.
    void CellKey(const std::vector<BRNSmartPointer<OVRAMember>>& domain, std::vector<OVRAMember*>& key);
    //! A new number `value` for the cell of `key`, with its measure's format property set.
    BRNSmartPointer<OVRAResult> CellNumber(double value, const std::vector<OVRAMember*>& key);
    //! Gives the cube its fact table: from then on a cell's value is the aggregate of the
    //! facts under its members, and stored cells are not read.
    void SetFacts(std::unique_ptr<MemFacts> facts);
    //! The fact table; null when the cube stores cells one by one.
    const MemFacts* Facts() const { return m_facts.get(); }
    //! Calls `visit`(members, value) for every stored cell, the members one per dimension in
    //! dimension order; in no particular order.
    template <class Visit>
    void ForEachStoredCell(Visit&& visit) const {
        for (const auto& [members, value] : m_cells) visit(members, value);
    }

private:
    //! The calculated member of the current query named `uniqueName` into `element`;
    //! nothing when there is none.
    void FindCalculatedMember(BRNSmartPointer<OVRAElement>& element, const I18NString& uniqueName);
    //! Hashes a cell's members.
    struct CellHash {
        size_t operator()(const std::vector<OVRAMember*>& members) const noexcept;
    };
    //! Gives `result` the format property set of the measure of `key`.
    void Format(const BRNSmartPointer<OVRAResult>& result, const std::vector<OVRAMember*>& key);

    std::unordered_map<I18NString, OVRAElement*> m_elements;  //!< not owned: held from the dimension list down
    std::unordered_map<std::vector<OVRAMember*>, MemValue, CellHash> m_cells;
    uint32_t m_memberCount = 0;
    std::unordered_map<I18NString, std::vector<BRNSmartPointer<OVRAMember>>> m_suppressedChildren;
    uint32_t m_suppressedLoads = 0;
    int32_t m_hiddenObjectsSeen = 0;
    uint32_t m_dimensionListCalls = 0;
    std::vector<std::unique_ptr<MemUnit>> m_units;
    std::vector<std::unique_ptr<MemConversion>> m_conversions;
    std::unique_ptr<MemFacts> m_facts;
};
