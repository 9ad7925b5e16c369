// What the suites of the walk share: an in-memory cube of products (two hierarchies of one
// dimension), staff (parent-child), time and two measures; a query over it that records
// what the walk hands the adapter (calculated members, edges and their suppression); and
// builders of request documents from the string table's names.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BRNMessage.h"
#include "dom/BRNIDOM.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "host/IVKMasterDataset.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"
#include "query/QueryFixtures.h"
#include "support/ConnectedModel.h"
#include "support/ParsedDocument.h"

namespace walktest {

using querytest::word;

//! A cube that answers the invalid member of the products for INVALID_PRODUCT, as an
//! adapter may for a member it knows of but cannot give.
class WalkCube : public MemCube {
public:
    using MemCube::MemCube;
    static constexpr const char* INVALID_PRODUCT = "[Product].[Products].[#Invalid]";

    void ParseUniqueName(BRNSmartPointer<OVRAElement>& element, uint32_t kindMask, const I18NString& uniqueName,
                         int reserved, int inaccessibleMembers) override {
        if (uniqueName != INVALID_PRODUCT) {
            MemCube::ParseUniqueName(element, kindMask, uniqueName, reserved, inaccessibleMembers);
            return;
        }
        BRNSmartPointer<OVRAElement> products;
        MemCube::ParseUniqueName(products, 1u << HIERARCHY_ELEMENT, "[Product].[Products]", reserved,
                                 inaccessibleMembers);
        element = products->HierarchyPtr()->NullMember().get();
    }
};

//! An edge that records the suppression the walk gives it.
class RecordingEdge : public OVRAQueryEdge {
public:
    struct Suppression {
        uint32_t flags;
        int number;
        std::string text;
        bool operator==(const Suppression&) const = default;
    };
    RecordingEdge(OVRAQuery* query, std::vector<Suppression>& calls) : OVRAQueryEdge(query), m_calls(calls) {}
    void SetSuppressFlags(uint32_t flags, int number, I18NString text) override {
        m_calls.push_back({flags, number, text.toUtf8()});
        OVRAQueryEdge::SetSuppressFlags(flags, number, text);
    }

private:
    std::vector<Suppression>& m_calls;
};

//! A query over the walk cube that records what the walk hands the adapter.
class WalkQuery : public MemQuery {
public:
    explicit WalkQuery(MemConnection* connection) : MemQuery(connection) {}

    int multiHierarchy = 0;      //!< what IsMultiHierPerDimSupportOn answers
    int markCompileError = 0;    //!< sets the compile flag to 2 at every application compiled
    int preprocessed = 0;        //!< PreprocessQuery calls
    uint64_t programAtPreprocess = 0;  //!< the program size when PreprocessQuery ran
    std::vector<std::string> registered;  //!< the full unique names AddCalculatedMember received
    std::vector<RecordingEdge::Suppression> suppressions;  //!< every SetSuppressFlags, in order

    int IsMultiHierPerDimSupportOn() override { return multiHierarchy; }
    void PreprocessQuery(OVRAQueryElement&) override {
        ++preprocessed;
        programAtPreprocess = GetProgram().Size();
    }
    void ProviderQueryAnalysis(applyOp_e) override {
        if (markCompileError) SetCalculatedMemberCompileFlag(2);
    }
    void AddCalculatedMember(BRNSmartPointer<OVRACalculatedMember> member, const OVRAString& name) override {
        registered.push_back(name.str().toUtf8());
        MemQuery::AddCalculatedMember(std::move(member), name);
    }
    OVRAQueryEdge* CreateNewOVRAQueryEdge() override { return new RecordingEdge(this, suppressions); }
    //! Notes the first member of every set evaluated at the top of the walk (no nesting).
    BRNSmartPointer<OVRASet> EvaluateSet(uint64_t position, int keepInvalid, int heuristic) override {
        BRNSmartPointer<OVRASet> set = MemQuery::EvaluateSet(position, keepInvalid, heuristic);
        if (GetEvaluationDepth() == 0 && set->GetRowCount() > 0) {
            std::vector<BRNSmartPointer<OVRAMember>> first(set->GetTupleSize());
            set->Goto(0)->Tuple(first.data());
            I18NString name;
            first[0]->GetUniqueName(name);
            evaluated.push_back(name.toUtf8());
        }
        return set;
    }
    std::vector<std::string> evaluated;  //!< the first member of each set evaluated, in order

    int projected = 0;  //!< what CacheProjectedEdges answers
    std::vector<std::vector<uint32_t>> announced;  //!< the sizes of every block announced, in order
    int CacheProjectedEdges() override { return projected; }
    //! Records the announcement; this cube stores cells one by one, so there is nothing to fetch.
    void SetCache(uint32_t, std::vector<BRNSmartPointer<OVRASet>>&, std::vector<uint32_t>&,
                  std::vector<uint32_t>& sizes, std::vector<BRNSmartPointer<OVRAMember>>&,
                  std::vector<BRNSmartPointer<OVRAMember>>&) override {
        announced.push_back(sizes);
    }
    using MemQuery::SetCache;

    using OVRAQuery::GetCalculatedMemberCompileFlag;
    using OVRAQuery::GetEdgeOfDimension;
    using OVRAQuery::NoEdge;
    using OVRAQuery::GetEdgeNumberMode;
    using OVRAQuery::GetNullContextFlag;
};

//! The walk cube "Sales" of catalog "Catalog", schema "Schema", on a connected connection.
struct WalkModel {
    connectedtest::FormattingToolkit toolkit;
    MemConnection connection;
    WalkCube* cube = nullptr;
    MemMember *drinks = nullptr, *tea = nullptr, *coffee = nullptr, *food = nullptr, *bread = nullptr;
    MemMember *acme = nullptr, *boss = nullptr, *clerk = nullptr, *units = nullptr, *sales = nullptr;

    WalkModel() {
        connectedtest::Connect(connection, "en");
        cube = connection.AddCubeOf<WalkCube>("Catalog", "Schema", "Sales");
        MemBuilder build(cube);
        MemDimension* product = build.AddDimension("Product");
        MemHierarchy* products = build.AddHierarchy(product, "Products", MEM_MULTI_ROOT);
        MemLevel* family = build.AddLevel(products, "Family");
        MemLevel* item = build.AddLevel(products, "Item");
        drinks = build.AddMember(family, "Drinks");
        tea = build.AddMember(item, "Tea", drinks);
        coffee = build.AddMember(item, "Coffee", drinks);
        food = build.AddMember(family, "Food");
        bread = build.AddMember(item, "Bread", food);
        build.AddProperty(item, "Colour", BRNDB_STRING);
        MemHierarchy* brands = build.AddHierarchy(product, "Brands");
        acme = build.AddMember(build.AddLevel(brands, "Brand"), "Acme");
        MemHierarchy* staff = build.AddHierarchy(build.AddDimension("Org"), "Staff", MEM_PARENT_CHILD);
        boss = build.AddMember(staff, "Boss");
        clerk = build.AddMember(staff, "Clerk", boss);
        build.AddCalendar(build.AddHierarchy(build.AddDimension("Time", MEM_TIME_DIMENSION), "Calendar"), 2024, 1);
        units = build.AddMeasure("Units");
        sales = build.AddMeasure("Sales");
        build.SetMeasureCurrency(units, "EUR");
        build.SetMeasureCurrency(sales, "EUR");
        build.SetMeasureUnit(units, "kg");
        build.SetMeasureUnit(sales, "l");
    }
};

// --- request documents ----------------------------------------------------------------------------

//! `<name attributes>content</name>` of string-table name `id`.
inline std::string element(uint32_t id, const std::string& content = "", const std::string& attributes = "") {
    return "<" + word(id) + (attributes.empty() ? "" : " " + attributes) + ">" + content + "</" + word(id) + ">";
}

//! An attribute of string-table name `id`.
inline std::string attribute(uint32_t id, const std::string& value) { return word(id) + "=\"" + value + "\""; }

//! A cube item of kind `kindId` naming `text`.
inline std::string cubeItem(uint32_t kindId, const std::string& text) {
    return element(OVRAStr::CubeItemElement, text, attribute(OVRAStr::KindAttr, word(kindId)));
}

//! A member reference.
inline std::string member(const std::string& uniqueName) { return cubeItem(OVRAStr::MemberKindWord, uniqueName); }

//! A constant of kind `kindId`.
inline std::string constant(uint32_t kindId, const std::string& text) {
    return element(OVRAStr::ConstantElement, text, attribute(OVRAStr::KindAttr, word(kindId)));
}

//! A number constant.
inline std::string number(const std::string& text) { return constant(OVRAStr::NumberKindWord, text); }

//! The application of the operation whose element name is `opId` to `arguments`.
inline std::string application(uint32_t opId, const std::string& arguments = "") {
    return element(OVRAStr::ApplyElement, element(opId) + arguments);
}

//! The cube parameters of "Sales".
inline std::string salesCube() {
    return cubeItem(OVRAStr::CatalogItemKind, "Catalog") + cubeItem(OVRAStr::SchemaItemKind, "Schema") +
           cubeItem(OVRAStr::CubeItemKind, "Sales");
}

//! A calculated member `uniqueName` of value `value`, with more children and attributes.
inline std::string calculated(const std::string& uniqueName, const std::string& value, const std::string& more = "",
                              const std::string& attributes = "") {
    return element(OVRAStr::CalculatedMemberElement, member(uniqueName) + value + more, attributes);
}

//! A property `name` of a calculated member, of value `value`.
inline std::string memberProperty(const std::string& name, const std::string& value, const std::string& format = "") {
    const std::string item = "<" + word(OVRAStr::CubeItemElement) + " " +
                             attribute(OVRAStr::KindAttr, word(OVRAStr::PropertyKindWord)) +
                             (format.empty() ? "" : " format=\"" + format + "\"") + ">" + name + "</" +
                             word(OVRAStr::CubeItemElement) + ">";
    return element(OVRAStr::CalculatedMemberPropertyElement, item + value);
}

//! A request of `requestId` whose query element holds `definitions` (first) and the cube.
inline BRNIDOM_Document walkRequest(const std::string& definitions, uint32_t requestId = OVRAStr::ValidateRequestElement,
                                    uint32_t queryId = OVRAStr::QueryElement) {
    return ParseDocument(element(requestId, element(queryId, definitions + salesCube())));
}

//! The codes of `query`'s message records, in order.
inline std::vector<long> codes(const OVRAQuery& query) {
    std::vector<long> out;
    for (const OVRAQueryMessageRecord& record : query.GetMessageRecords()) out.push_back(record.code);
    return out;
}

//! The first text parameter of a message record.
inline std::string firstText(const OVRAQueryMessageRecord& record) {
    return record.message.getParms().empty() ? std::string() : record.message.getParms()[0].getText().toUtf8();
}

//! Validates `document` with `query`: the walk runs and errors stay in the query's records.
inline std::unique_ptr<IVKMasterDataset> Validate(HXWQuery& query, BRNIDOM_Document& document) {
    BRNIDOM_Document response = BRNIDOM_Document::create("Response");
    BRNIDOM_Element root = response.getDocumentElement();
    return std::unique_ptr<IVKMasterDataset>(query.Validate(document, root));
}

}  // namespace walktest
