// OVRAMetadataQuery: the toolkit's answer to the host's metadata requests: which catalogs,
// schemas, cubes, dimensions, members ... a data source offers and what is known of each.
// The host reads a request into the base (type, requested properties, constraints, page,
// refresh flag) and calls ProviderExecute, which picks one of seventeen answers by the
// request type. An answer writes one row element per object of the requested page, with
// one attribute per requested property that it knows, in request order.
//
// This holds the frame every answer shares (dispatch, paging, rows and attributes, the
// cube lookup, other captions, data-type words, the hidden-object switch, the debug
// dumps) and the catalog, schema and cube answers. The other answers live in files of
// their own; every answer is virtual, and an adapter may derive and replace any answer or hook.
//
// A metadata query belongs to one connection and is used by one thread at a time. While
// it is the connection's current metadata query the connection's run locale follows the
// user locale of the request it serves. It owns its alias table and keeps its object
// lists between calls, so that a request answered page by page builds its list once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NNumericFormat.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRAAliasTable.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMember.h"
#include "host/HXWMetadataQuery.h"

class HXWConnection;
class OVRACatalog;
class OVRAConnection;
class OVRAConversion;
class OVRACube;
class OVRAMeasure;
class OVRAProperty;
class OVRASchema;
class OVRAString;
class OVRAUnit;
class OVRAVariable;

//! The metadata query of a connection.
class OVRAMetadataQuery : public HXWMetadataQuery {
public:
    //! A metadata query of `connection` (an OVRAConnection, else the internal error); it
    //! becomes the connection's current metadata query and reads its dump switch once.
    explicit OVRAMetadataQuery(HXWConnection* connection);
    //! Deletes the alias table and detaches from the connection when still current.
    ~OVRAMetadataQuery() override;

    //! The connection the metadata query serves.
    virtual OVRAConnection* Connection() { return m_connection; }
    //! The user locale read from the last request; empty before the first.
    const I18NString& GetUserLocale() const { return m_userLocale; }

    // --- auxiliary operations and hooks ----------------------------------------------------
    //! 1 when the "WO2053" switch (read at every call) is on and a requested property is the
    //! hidden attribute; else 0. Lets a request see hidden objects; grants nothing.
    virtual int RequestHasHiddenProperty();
    //! The text between the first opening and the first closing mark of `name` when the
    //! opening mark comes first; else `name` unchanged.
    virtual I18NString GetUndecoratedCubeName(const I18NString& name);
    //! Sets `out` to the type-name word of `type`; a type without one is the internal error.
    virtual void ConvertDataType(BRNDBDatatype type, I18NString& out);
    //! 1 when the measure answer rebuilds its lists at every call; 0 here.
    virtual int SupportMemberMetadataUpdate() { return 0; }
    //! 1 when the level lists of parent-child hierarchies are answered; 0 here.
    virtual int ShowParentChildLevels() { return 0; }
    //! Hooks nothing in the toolkit calls.
    virtual void GetOtherAliasTables(std::map<I18NString, I18NString>&) {}
    virtual void GetAliasTableList(std::vector<OVRAAliasTable*>&) {}
    //! The name of the alias table's current caption set.
    virtual I18NString GetAliasTableName();
    //! Appends the dimensions of the connection's cube.
    virtual void GetDimensionList(std::vector<BRNSmartPointer<OVRADimension>>& out);

    //! The alias table the answers take captions from (owned).
    OVRAAliasTable* GetAliasTable() const { return m_aliasTable.get(); }

protected:
    // --- provider operations the host calls --------------------------------------------------
    //! Answers one request into `response` (a document, which gets a response root, or an
    //! element, which gets the rows). A null response is refused before anything is done.
    void ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response) override;
    //! A metadata request is not cancelled: nothing to do.
    void ProviderCancel() override {}
    //! Detaches from the connection when still its current metadata query.
    void ProviderClose() override;

    // --- the answers, in dispatch-table order of their request words ----------------------------
    // Each writes its rows under `parent`; the cube text is already undecorated.
    virtual void GetVariableMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                     const I18NString& schema, const I18NString& cube);
    virtual void GetCatalogMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent);
    virtual void GetSchemaMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog);
    virtual void GetCubeMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                 const I18NString& schema, const I18NString& cube);
    virtual void GetSharedMemberMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                         const I18NString& schema, const I18NString& cube);
    virtual void GetDimensionMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                      const I18NString& schema, const I18NString& cube);
    virtual void GetHierarchyMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                      const I18NString& schema, const I18NString& cube);
    virtual void GetMeasureMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                    const I18NString& schema, const I18NString& cube);
    virtual void GetMeasureScope(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                 const I18NString& schema, const I18NString& cube);
    virtual void GetLevelMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                  const I18NString& schema, const I18NString& cube);
    virtual void GetMemberMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                   const I18NString& schema, const I18NString& cube);
    virtual void GetAttributeMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                      const I18NString& schema, const I18NString& cube);
    virtual void GetConversionMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                       const I18NString& schema, const I18NString& cube);
    virtual void GetUnitMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                 const I18NString& schema, const I18NString& cube);
    virtual void GetAliasTableMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                       const I18NString& schema, const I18NString& cube);
    virtual void GetNamedSetMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                     const I18NString& schema, const I18NString& cube);
    virtual void GetMacroMetadata(BRNIDOM_Node& request, BRNIDOM_Node& parent, const I18NString& catalog,
                                  const I18NString& schema, const I18NString& cube);

    // --- the answer frame --------------------------------------------------------------------------
    //! The cube of the catalog, schema and cube texts, loaded when it was not; a cube the
    //! adapter does not know raises -5050092 with the cube text.
    OVRACube* FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube);
    //! The positions to visit in a list of `length` objects: from the first row while below
    //! the length and fewer than the row limit; with first row and row limit both 0 the row
    //! limit is first set to the length. Answers the end position (the first is GetFirstRow).
    uint32_t PageEnd(uint32_t length);
    //! Calls `visit` for each object of `list` on the page PageEnd gives, in list order; an
    //! object held by a plain pointer is handed over as a reference.
    template <class T, class Visit>
    void ForEachOnPage(const std::vector<T>& list, Visit visit) {
        const uint32_t end = PageEnd(static_cast<uint32_t>(list.size()));
        for (uint32_t position = GetFirstRow(); position < end; ++position) {
            if constexpr (std::is_pointer_v<T>)
                visit(*list[position]);
            else
                visit(list[position]);
        }
    }
    //! Writes one value of a row: the attribute word (string-table id) and the value out.
    using ValueWriter = std::function<void(uint32_t word, I18NString& value)>;
    //! A new row under `parent`: for each requested property in request order, the first of
    //! `words` equal to it has `value` write its text, set under the requested name; a name
    //! equal to none gets no attribute. The row is appended to `parent` and answered.
    BRNIDOM_Element AppendRow(BRNIDOM_Node& parent, const std::vector<uint32_t>& words, const ValueWriter& value);
    //! Writes one value of a row, or answers false where the object has no such attribute.
    using OptionalValueWriter = std::function<bool(uint32_t word, I18NString& value)>;
    //! AppendRow for objects that lack some attributes: a requested name whose word `value`
    //! answers false for gets no attribute.
    BRNIDOM_Element AppendRowOptional(BRNIDOM_Node& parent, const std::vector<uint32_t>& words,
                                      const OptionalValueWriter& value);
    //! Appends to `row` one other-caption child per entry of `captions`, in key order, when
    //! the caption attribute was requested and the alias table has other captions; `fill`
    //! asks the alias table for the object's captions.
    void AppendOtherCaptions(BRNIDOM_Element& row,
                             const std::function<void(std::map<I18NString, I18NString>&)>& fill);
    //! Writes `number` in decimal ("%u") into `out`.
    static void SetNumberText(uint32_t number, OVRAString& out);
    //! Sets `out` to the true word when `flag` is non-zero, else the false word.
    static void SetBooleanText(int flag, I18NString& out);

    // --- kept lists (plain pointers are not owned) ------------------------------------------------
    I18NNumericFormat m_numericFormat;  //!< "en", reads level numbers from constraint text
    std::vector<OVRACatalog*> m_catalogList;
    std::vector<OVRASchema*> m_schemaList;
    std::vector<OVRACube*> m_cubeList;
    std::vector<BRNSmartPointer<OVRADimension>> m_dimensionList;
    std::vector<BRNSmartPointer<OVRAHierarchy>> m_hierarchyList;
    std::vector<BRNSmartPointer<OVRALevel>> m_levelList;
    std::vector<OVRAMeasure*> m_measureList;
    std::vector<BRNSmartPointer<OVRAMember>> m_memberList;
    std::vector<OVRAProperty*> m_propertyList;
    std::vector<OVRAProperty*> m_defaultPropertyList;
    std::vector<OVRAUnit*> m_unitList;
    std::vector<OVRAConversion*> m_conversionList;
    std::vector<OVRAVariable*> m_variableList;

    // --- constraint resolution, shared by the dimension to member answers -------------------------
    //! The kind masks of OVRACube::ParseUniqueName.
    enum UniqueNameMask_e : uint32_t { DIMENSION_MASK = 2, HIERARCHY_MASK = 4, LEVEL_MASK = 8, MEMBER_MASK = 16 };
    //! The last step ResolveConstraints takes: dimension, hierarchy, level, level number, member.
    enum ResolveStep_e { RESOLVE_DIMENSION = 1, RESOLVE_HIERARCHY, RESOLVE_LEVEL, RESOLVE_LEVEL_NUMBER, RESOLVE_MEMBER };
    //! What the unique-name constraints of a request name, step by step; empty where a
    //! constraint is absent or names nothing the cube knows.
    struct ResolvedConstraints {
        BRNSmartPointer<OVRADimension> dimension;
        BRNSmartPointer<OVRAHierarchy> hierarchy;
        BRNSmartPointer<OVRALevel> level;
        BRNSmartPointer<OVRAElement> levelNumber;  //!< a level, or a depth of a parent-child hierarchy
        BRNSmartPointer<OVRAMember> member;
        BRNSmartPointer<OVRAElement> element;  //!< what the last present step gave; empty with none present
    };
    //! The rules ResolveConstraints follows. Under the measure rules the measure dimension
    //! and its default hierarchy stand in for absent dimension and hierarchy constraints, a
    //! named dimension must be the measure dimension, a level of a parent-child hierarchy is
    //! refused, and the member comes from the measure constraint with no level check.
    enum ConstraintRules_e { ELEMENT_RULES, MEASURE_RULES };
    //! Resolves the constraints of the steps up to `last` and checks them against each other;
    //! a contradiction, or a level number without a hierarchy, raises -5050057.
    ResolvedConstraints ResolveConstraints(ResolveStep_e last, ConstraintRules_e rules = ELEMENT_RULES);
    //! The element the constraint `word` names among the kinds of `kindMask`; `present` says
    //! whether the request holds the constraint, `text` receives its value.
    BRNSmartPointer<OVRAElement> ParseConstraint(uint32_t word, uint32_t kindMask, bool& present, I18NString& text);
    //! Raises -5050057: constraints that contradict each other or name nothing usable.
    [[noreturn]] static void ConstraintError(const char* operationName);
    //! Sets the cube's hidden-objects flag while an answer runs and clears it on every exit.
    class HiddenObjectsScope {
    public:
        HiddenObjectsScope(OVRACube& cube, int show);
        ~HiddenObjectsScope();
        HiddenObjectsScope(const HiddenObjectsScope&) = delete;
        HiddenObjectsScope& operator=(const HiddenObjectsScope&) = delete;

    private:
        OVRACube* m_cube;  //!< null when the flag was not set
    };
    //! Appends the levels of `hierarchy` the level answer lists: its whole level list when
    //! ShowParentChildLevels answers non-zero, else those GetLevelList gives (none for a
    //! parent-child hierarchy).
    void AppendListedLevels(OVRAHierarchy& hierarchy);

private:
    //! Writes one value of a dimension, hierarchy or level row.
    void DimensionValue(const BRNSmartPointer<OVRADimension>& dimension, uint32_t word, OVRAString& value);
    void HierarchyValue(const BRNSmartPointer<OVRAHierarchy>& hierarchy, uint32_t word, OVRAString& value);
    void LevelValue(const BRNSmartPointer<OVRALevel>& level, uint32_t word, OVRAString& value);
    //! Fills the kept member list for a member request; `childLimit` bounds children and
    //! level members, `collectLimit` every other member set.
    void SelectMembers(const ResolvedConstraints& resolved, uint32_t treeOperator, uint32_t childLimit,
                       uint32_t collectLimit);
    //! Appends the relatives of `member` that the bits of `treeOperator` pick.
    void AppendRelatives(const BRNSmartPointer<OVRAMember>& member, uint32_t treeOperator, uint32_t childLimit,
                         uint32_t collectLimit);
    //! What the kept-out children of requested member codes add to a member answer.
    struct KeptOutChildren {
        std::vector<I18NString> codes;                          //!< codes whose children were loaded, in order
        std::unordered_set<I18NString> codeSet;                 //!< the same codes, to look up
        std::unordered_map<I18NString, I18NString> parentCode;  //!< child's code -> requested code
    };
    //! Keeps the members whose code is one of `codes` and appends the kept-out children.
    void FilterByCodes(OVRACube& cube, const std::vector<I18NString>& codes, KeptOutChildren& keptOut);
    //! Writes one value of a member row.
    bool MemberValue(const BRNSmartPointer<OVRAMember>& member, const KeptOutChildren& keptOut, uint32_t word,
                     OVRAString& value);
    //! Appends one row per kept-out code after the paged rows of a member answer.
    void AppendKeptOutCodeRows(BRNIDOM_Node& parent, const KeptOutChildren& keptOut);
    //! Appends the name/value pairs of `member` to its row.
    void AppendAttributePairs(BRNIDOM_Element& row, const BRNSmartPointer<OVRAMember>& member);

    //! Writes one value of a measure row.
    void MeasureValue(OVRAMeasure& measure, uint32_t word, OVRAString& value);
    //! Fills the kept property and level lists of an attribute answer, in step, with the
    //! properties of what `element` names (everything when it is empty), narrowed to
    //! `property` on levels when it is not null.
    void CollectProperties(const BRNSmartPointer<OVRAElement>& element, OVRAProperty* property);
    //! Writes one value of an attribute row that needs only the property and its level.
    void PropertyValue(OVRAProperty& property, const BRNSmartPointer<OVRALevel>& level, uint32_t word,
                       OVRAString& value);

    //! Loads `cube` (Load, then PostLoad) when its loaded flag is clear.
    static void LoadCube(OVRACube& cube);
    //! Writes one value of a cube row.
    void CubeValue(OVRACube& cube, uint32_t word, I18NString& value);

    OVRAConnection* m_connection;
    I18NString m_userLocale;
    std::unique_ptr<OVRAAliasTable> m_aliasTable;
    int32_t m_dumpSwitch = 0;
};
