// The frame of the metadata query: its life cycle beside the connection, the reception of
// a request (dumps, user locale, current-query hand-over, response root, constraints) and
// its dispatch by request type, and what every answer shares: paging, rows, attributes,
// other captions, the cube lookup and the value words. The catalog, schema and cube
// answers are in OVRAMetadataAnswers.cpp.
#include "delivery/OVRAMetadataQuery.h"

#include <array>
#include <cstdio>

#include "core/BRNThrowable.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAConnection.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAString.h"
#include "foundation/OVRAStringIds.h"
#include "host/HXException.h"
#include "util/VOSKI18Nres.h"
#include "util/VOSKUtils.h"

namespace {

const I18NString& Text(uint32_t id) { return VOSKI18Nres::getString(id); }

// Both a null pointer and a connection of another class come out of the cast as null and end in
// the internal error. The constructor fills m_connection through this check, which is why the
// methods below use it without a test.
OVRAConnection* ToolkitConnection(HXWConnection* connection) {
    auto* own = dynamic_cast<OVRAConnection*>(connection);
    if (!own) OVRA_INTERNAL_ERROR("OVRAMetadataQuery::OVRAMetadataQuery");
    return own;
}

//! Request words in the order they are tried.
constexpr std::array<uint32_t, 17> DISPATCH_WORDS = {
    OVRAStr::VariableRequest,     OVRAStr::CatalogRequest,   OVRAStr::SchemaRequest,
    OVRAStr::CubeRequest,         OVRAStr::SharedMemberRequest, OVRAStr::DimensionRequest,
    OVRAStr::HierarchyRequest,    OVRAStr::MeasureRequest,   OVRAStr::MeasureScopeRequest,
    OVRAStr::LevelRequest,        OVRAStr::MemberRequest,    OVRAStr::AttributeRequest,
    OVRAStr::ConversionRequest,   OVRAStr::UnitRequest,      OVRAStr::AliasTableRequest,
    OVRAStr::NamedSetRequest,     OVRAStr::MacroRequest,
};

//! The tags of the two dumps of a request.
constexpr const char* REQUEST_DUMP_TAG = "JT_MDRequest";
constexpr const char* RESPONSE_DUMP_TAG = "JT_MDResponse";

//! The switch that lets a request naming the hidden attribute see hidden objects.
constexpr const char* HIDDEN_OBJECTS_KEY = "WO2053";

//! The document a node belongs to (the node itself when it is one).
BRNIDOM_Document DocumentOf(const BRNIDOM_Node& node) {
    // In the DOM a document node has no owner document, so it is wrapped again from its own
    // holder.
    if (node.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE) return BRNIDOM_Document(node.holder());
    return node.getOwnerDocument();
}

}  // namespace

// --- life cycle -----------------------------------------------------------------------------

OVRAMetadataQuery::OVRAMetadataQuery(HXWConnection* connection)
    : HXWMetadataQuery(connection),
      m_numericFormat(I18NLocale("en"), 2),
      m_connection(ToolkitConnection(connection)),
      m_aliasTable(m_connection->ProviderNewAliasTable()) {
    // The connection now points back at this query. ProviderClose has to take that pointer away
    // before the query is gone.
    m_connection->SetMetadataQuery(this);
    m_dumpSwitch = OVRACommon::GetConfigBoolean(m_connection, Text(OVRAStr::MetadataDumpKey));
}

// The connection must outlive the query, because ProviderClose still calls it from here.
OVRAMetadataQuery::~OVRAMetadataQuery() {
    m_aliasTable.reset();
    ProviderClose();
}

void OVRAMetadataQuery::ProviderClose() {
    // Detaches only while the connection still names this query. If a second query on the same
    // connection has registered since, closing the first leaves the second in place. A repeated
    // close changes nothing.
    if (m_connection->GetMetadataQuery() == this) m_connection->SetMetadataQuery(nullptr);
}

// --- one request ------------------------------------------------------------------------------

void OVRAMetadataQuery::ProviderExecute(BRNIDOM_Node& request, BRNIDOM_Node& response) {
    BRN_ASSERT(!response.isNull() && "Invalid response node.");
    // The number the request dump returns is handed to the response dump at the end, so that the
    // two belong together.
    long dumpNumber = 0;
    if (m_dumpSwitch)
        dumpNumber = VOSKUtils::WriteNodeToFile(request.isNull() ? request : DocumentOf(request), REQUEST_DUMP_TAG, 0);

    // A request without a locale must not keep the one of the request before it.
    m_userLocale.clear();
    OVRACommon::ReadUserLocale(request, m_userLocale);
    // Registered again at each request: another query created or executed on this connection
    // meanwhile would have taken the place.
    m_connection->SetMetadataQuery(this);

    // Rows are appended under parent. A document can hold only one root element, so for a document
    // a response element is created first; any other node takes the rows directly.
    BRNIDOM_Node parent = response;
    if (response.getNodeType() == BRNIDOM_Node::DOCUMENT_NODE) {
        BRNIDOM_Document document(response.holder());
        parent = document.appendChild(document.createElement(Text(OVRAStr::ResponseElement)));
    }

    // Cube-model errors raised while the request is answered name the request's type.
    m_connection->SetCurrentRequestText(GetRequestType());
    // The table must be built before the dispatch, since the answers read alias table names and
    // other captions from it.
    m_aliasTable->BuildTable(request);

    I18NString catalog, schema, cube;
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::CatalogNameAttr), catalog);
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::SchemaNameAttr), schema);
    VOSKUtils::GetConstraint(GetConstraints(), Text(OVRAStr::CubeNameAttr), cube);
    // Stripped once here, so that the answers and FindCube get the bare cube name.
    cube = GetUndecoratedCubeName(cube);

    const I18NString& type = GetRequestType();
    // The position found in DISPATCH_WORDS is the case label below, so the two must be changed
    // together: CubeRequest stands at index 3 and runs case 3. A word inserted in the middle would
    // shift every later case. An unknown type ends at 17, the size of the array, and falls to the
    // default.
    size_t chosen = 0;
    while (chosen < DISPATCH_WORDS.size() && type != Text(DISPATCH_WORDS[chosen])) ++chosen;
    switch (chosen) {
        case 0: GetVariableMetadata(request, parent, catalog, schema, cube); break;
        case 1: GetCatalogMetadata(request, parent); break;
        case 2: GetSchemaMetadata(request, parent, catalog); break;
        case 3: GetCubeMetadata(request, parent, catalog, schema, cube); break;
        case 4: GetSharedMemberMetadata(request, parent, catalog, schema, cube); break;
        case 5: GetDimensionMetadata(request, parent, catalog, schema, cube); break;
        case 6: GetHierarchyMetadata(request, parent, catalog, schema, cube); break;
        case 7: GetMeasureMetadata(request, parent, catalog, schema, cube); break;
        case 8: GetMeasureScope(request, parent, catalog, schema, cube); break;
        case 9: GetLevelMetadata(request, parent, catalog, schema, cube); break;
        case 10: GetMemberMetadata(request, parent, catalog, schema, cube); break;
        case 11: GetAttributeMetadata(request, parent, catalog, schema, cube); break;
        case 12: GetConversionMetadata(request, parent, catalog, schema, cube); break;
        case 13: GetUnitMetadata(request, parent, catalog, schema, cube); break;
        case 14: GetAliasTableMetadata(request, parent, catalog, schema, cube); break;
        case 15: GetNamedSetMetadata(request, parent, catalog, schema, cube); break;
        case 16: GetMacroMetadata(request, parent, catalog, schema, cube); break;
        default: break;  // no answer: the response holds only its root
    }

    // Writes the whole document and not just the part under parent. A request that ends in an
    // exception gets no response dump.
    if (m_dumpSwitch) VOSKUtils::WriteNodeToFile(DocumentOf(parent), RESPONSE_DUMP_TAG, dumpNumber);
}

// --- auxiliary operations ----------------------------------------------------------------------

int OVRAMetadataQuery::RequestHasHiddenProperty() {
    // Both conditions are needed for 1: the switch is on and the request names the hidden
    // attribute. With the switch off the requested properties are not even searched.
    if (!OVRACommon::GetConfigBoolean(m_connection, HIDDEN_OBJECTS_KEY)) return 0;
    for (const I18NString& name : GetRequestedProperties())
        if (name == Text(OVRAStr::HiddenAttr)) return 1;
    return 0;
}

I18NString OVRAMetadataQuery::GetUndecoratedCubeName(const I18NString& name) {
    // Takes the text between the first open mark and the first close mark. If the marks were [ and
    // ], "[Sales]" would give open 0, close 6, start 1 and the five characters "Sales".
    const int32_t open = name.find(Text(OVRAStr::UniqueNameOpenMark));
    const int32_t close = name.find(Text(OVRAStr::UniqueNameCloseMark));
    // A name lacking either mark, or with the close mark first, counts as undecorated and is
    // returned unchanged.
    if (open < 0 || close < 0 || close < open) return name;
    const int32_t start = open + Text(OVRAStr::UniqueNameOpenMark).length();
    // Keeps the length below from going negative when the close mark is found within the open
    // mark, for instance when both are the same text.
    if (close < start) return name;
    return name.substr(start, close - start);
}

// Several types share one word: 3, 6 and 16 all become the integer word. A type outside the list
// is an internal error here, whereas the macro answer maps it to a default word.
void OVRAMetadataQuery::ConvertDataType(BRNDBDatatype type, I18NString& out) {
    uint32_t word = 0;
    switch (static_cast<int32_t>(type)) {
        case 1: case 43: word = OVRAStr::TextTypeWord; break;
        case 13: case 15: case 59: word = OVRAStr::DateTypeWord; break;
        case 51: word = OVRAStr::TypeWord51; break;
        case 10: case 11: word = OVRAStr::FloatTypeWord; break;
        case 3: case 6: case 16: word = OVRAStr::IntegerTypeWord; break;
        case 8: word = OVRAStr::TypeWord8; break;
        case 22: word = OVRAStr::TypeWord22; break;
        case 17: word = OVRAStr::IntervalTypeWord; break;
        case 14: word = OVRAStr::TimeTypeWord; break;
        default: OVRA_INTERNAL_ERROR("OVRAMetadataQuery::ConvertDataType");
    }
    out = Text(word);
}

I18NString OVRAMetadataQuery::GetAliasTableName() { return m_aliasTable->GetCurrentAliasTableName(); }

void OVRAMetadataQuery::GetDimensionList(std::vector<BRNSmartPointer<OVRADimension>>& out) {
    OVRACube* cube = m_connection->Cube();
    // Without a cube the list is left as the caller passed it; nothing is cleared here.
    if (cube) cube->GetDimensionList(out);
}

// --- the answer frame ---------------------------------------------------------------------------

void OVRAMetadataQuery::LoadCube(OVRACube& cube) {
    // Load and PostLoad run as a pair, in this order, and are skipped for a cube that is already
    // loaded.
    if (cube.IsLoaded()) return;
    cube.Load();
    cube.PostLoad();
}

OVRACube* OVRAMetadataQuery::FindCube(const I18NString& catalog, const I18NString& schema, const I18NString& cube) {
    OVRACube* found = m_connection->FindCube(catalog, schema, cube);
    // Callers never get null: a missing cube ends the request with an error naming it. Answers
    // that call this first therefore stop before they touch their kept lists.
    if (!found)
        BRN_THROW_OP(HXException::CreateException(OVRAMsg::CUBE_NOT_FOUND_CODE, OVRAMsg::CATALOGUE,
                                                  OVRAMsg::CubeNotFoundMsg, cube),
                     "OVRAMetadataQuery::FindCube");
    LoadCube(*found);
    return found;
}

uint32_t OVRAMetadataQuery::PageEnd(uint32_t length) {
    // With neither a first row nor a limit, the whole list is one page, and the limit is stored in
    // the query. A limit of 0 with a first row of 5 yields an empty page.
    if (GetRowLimit() == 0 && GetFirstRow() == 0) SetRowLimit(length);
    const uint32_t first = GetFirstRow();
    // A start at or past the end gives an empty page and keeps the unsigned subtraction below from
    // wrapping.
    if (first >= length) return first;
    const uint32_t left = length - first;
    // Comparing with the rows left avoids an overflow of first plus a very large limit. For 25
    // rows starting at 20, a limit of 10 ends at 25 and a limit of 3 at 23.
    return first + (GetRowLimit() < left ? GetRowLimit() : left);
}

BRNIDOM_Element OVRAMetadataQuery::AppendRow(BRNIDOM_Node& parent, const std::vector<uint32_t>& words,
                                             const ValueWriter& value) {
    // Always returning true means that each requested attribute the answer knows is written, even
    // when its text stays empty.
    return AppendRowOptional(parent, words, [&](uint32_t word, I18NString& text) {
        value(word, text);
        return true;
    });
}

BRNIDOM_Element OVRAMetadataQuery::AppendRowOptional(BRNIDOM_Node& parent, const std::vector<uint32_t>& words,
                                                     const OptionalValueWriter& value) {
    // The row must come from the parent's own document, as the DOM refuses to append a node of
    // another one.
    BRNIDOM_Document document = DocumentOf(parent);
    BRNIDOM_Element row = document.createElement(Text(OVRAStr::RowElement));
    I18NString text;
    // The request decides which attributes are written: a name not in words is ignored, and value
    // is not called for a word nobody asked for.
    for (const I18NString& name : GetRequestedProperties()) {
        for (uint32_t word : words) {
            if (name != Text(word)) continue;
            // Reset for each attribute, so that a writer that leaves the text alone does not
            // repeat the previous value.
            text = Text(OVRAStr::EmptyText);
            // A writer that returns false leaves the attribute out altogether, which differs from
            // writing an empty one.
            if (value(word, text)) row.setAttribute(name, text);
            break;
        }
    }
    // Attached only once filled, so an exception from a writer leaves no half-made row in the
    // response. A row without attributes is still appended.
    parent.appendChild(row);
    return row;
}

void OVRAMetadataQuery::AppendOtherCaptions(BRNIDOM_Element& row,
                                            const std::function<void(std::map<I18NString, I18NString>&)>& fill) {
    bool asked = false;
    for (const I18NString& name : GetRequestedProperties()) asked = asked || name == Text(OVRAStr::CaptionAttr);
    // The captions are fetched through fill only when the request asks for the caption and the
    // alias table has others to offer.
    if (!asked || !m_aliasTable->HasOtherCaptions()) return;
    std::map<I18NString, I18NString> captions;
    fill(captions);
    BRNIDOM_Document document = DocumentOf(row);
    // The map gives one child per key, in key order.
    for (const auto& [key, caption] : captions) {
        BRNIDOM_Element child = document.createElement(Text(OVRAStr::OtherCaptionElement));
        child.setAttribute(Text(OVRAStr::CaptionKeyAttr), key);
        child.setAttribute(Text(OVRAStr::CaptionAttr), caption);
        row.appendChild(child);
    }
}

void OVRAMetadataQuery::SetNumberText(uint32_t number, OVRAString& out) {
    // The largest 32-bit value, 4294967295, needs ten digits and the terminator, so 16 characters
    // suffice.
    char text[16];
    std::snprintf(text, sizeof text, "%u", number);
    out = I18NString(text);
}

void OVRAMetadataQuery::SetBooleanText(int flag, I18NString& out) {
    // Any nonzero flag counts as true, not just 1.
    out = Text(flag ? OVRAStr::TrueWord : OVRAStr::FalseWord);
}
