// What the encoder suites share: request fragments written from the string table's names
// (cube items, constants, piecewise expressions), a query over the flag cube that opens the
// encoder to the tests, and a compile step that encodes one fragment with errors buffered
// and answers its result kind, its words and the records it left.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dom/BRNIDOM.h"
#include "foundation/OVRAMessages.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemQuery.h"
#include "query/OVRAQuery.h"
#include "query/OVRAQueryDimFlag.h"
#include "query/QueryFixtures.h"
#include "support/FlagCube.h"
#include "support/ParsedDocument.h"

namespace encodetest {

using querytest::word;

//! `<name attributes>content</name>` for the string-table name `id`.
inline std::string element(uint32_t id, const std::string& content = "", const std::string& attributes = "") {
    return "<" + word(id) + attributes + ">" + content + "</" + word(id) + ">";
}

//! ` attribute="value"` for the string-table attribute `id`.
inline std::string attribute(uint32_t id, const std::string& value) { return " " + word(id) + "=\"" + value + "\""; }

//! A cube-item reference of the kind word `kind` (none when empty) to `name`.
inline std::string ciWord(const std::string& kind, const std::string& name, const std::string& more = "") {
    return element(OVRAStr::CubeItemElement, name, (kind.empty() ? "" : " " + word(OVRAStr::KindAttr) + "=\"" + kind + "\"") + more);
}
inline std::string ci(uint32_t kindId, const std::string& name) { return ciWord(word(kindId), name); }

//! A constant of the kind word `kind` (none when empty) with `value`.
inline std::string cnWord(const std::string& kind, const std::string& value) {
    return element(OVRAStr::ConstantElement, value, kind.empty() ? "" : attribute(OVRAStr::KindAttr, kind));
}
inline std::string cn(uint32_t kindId, const std::string& value) { return cnWord(word(kindId), value); }

//! An application of the operation element `opId` to `arguments`.
inline std::string application(uint32_t opId, const std::string& arguments) {
    return element(OVRAStr::ApplyElement, "<" + word(opId) + "/>" + arguments);
}

//! A piecewise expression of the kind word `kind` (none when empty) over `parts`.
inline std::string piecewise(const std::string& kind, const std::string& parts) {
    return element(OVRAStr::PiecewiseElement, parts, kind.empty() ? "" : attribute(OVRAStr::KindAttr, kind));
}
inline std::string piece(const std::string& value, const std::string& condition) {
    return element(OVRAStr::PieceElement, value + condition);
}
inline std::string otherwise(const std::string& values) { return element(OVRAStr::OtherwiseElement, values); }

//! A query of the in-memory adapter with the encoder open to the tests, by dimensions or
//! (`multi`, fixed for its life) by hierarchies.
class EncoderQuery : public MemQuery {
public:
    EncoderQuery(MemConnection* connection, int multi) : MemQuery(connection), m_multi(multi) {}
    int IsMultiHierPerDimSupportOn() override { return m_multi; }

    using OVRAQuery::AddNamedSetRecord;
    using OVRAQuery::CN;
    using OVRAQuery::CurrentTimeMember;
    using OVRAQuery::Encode;
    using OVRAQuery::EncodeNamedSet;
    using OVRAQuery::EncodeValue;
    using OVRAQuery::GetCNInteger;
    using OVRAQuery::GetCurrencyCollect;
    using OVRAQuery::GetInaccessibleBehaviourFromCI;
    using OVRAQuery::GetNonArithmeticMark;
    using OVRAQuery::HierarchyEncoded;
    using OVRAQuery::IsDimensionReferenced;
    using OVRAQuery::IsSameExpression;
    using OVRAQuery::SetNonArithmeticMark;
    using OVRAQuery::StartMeasureCollection;

private:
    int m_multi;
};

//! A record as the tables show it: "code 0xmessage operation [parameters|...]".
inline std::string Describe(const OVRAQueryMessageRecord& record) {
    char number[16];
    std::snprintf(number, sizeof number, "0x%08x", record.message.getNumber());
    std::string text = std::to_string(record.code) + " " + number + " " +
                       (record.operationName ? record.operationName : "") + " [";
    const auto& parms = record.message.getParms();
    for (size_t i = 0; i < parms.size(); ++i) text += (i ? "|" : "") + parms[i].toText().toUtf8();
    return text + "]";
}

//! What one fragment compiled to.
struct Compiled {
    uint32_t kind = 0;                 //!< its result kind
    uint32_t status = 1;               //!< the status word after it
    std::vector<uint32_t> words;       //!< the words it wrote
    std::vector<std::string> records;  //!< the records it left, as Describe shows them
};

//! The flag cube with an encoder query over it; errors are buffered.
class EncodeTest : public flagcube::FlagCubeTest {
protected:
    //! Makes the query; a test that wants hierarchies calls it again before anything else.
    void MakeEncoder(int multi = 0) {
        query.reset();
        query = std::make_unique<EncoderQuery>(&connection, multi);
        query->SetCube(cube);
        query->SetBufferError(1);
        flags = std::make_unique<OVRAQueryDimFlag>(query.get());
    }
    void SetUp() override { MakeEncoder(); }
    void TearDown() override {
        flags.reset();
        query.reset();
    }

    //! The record of the root element of `xml`, whose document the fixture keeps.
    OVRAQueryElement Fragment(const std::string& xml) {
        documents.push_back(ParseDocument(xml));
        OVRAQueryElement record;
        record.element = documents.back().getDocumentElement();
        return record;
    }

    //! Encodes `xml` with `mask` through Encode, or with `asValue` as a value into a reset map.
    Compiled Compile(const std::string& xml, uint32_t mask = 0x1DE, uint32_t cellQueryFlag = 0, bool asValue = false) {
        OVRAQueryElement record = Fragment(xml);
        Compiled out;
        const uint64_t start = query->GetProgram().Size();
        const size_t recordsBefore = query->GetMessageRecords().size();
        if (asValue) {
            flags->Reset();
            query->EncodeValue(record, 0, out.status, *flags, cellQueryFlag);
            out.kind = record.kind;
        } else {
            query->Encode(record, out.kind, mask, out.status, *flags, cellQueryFlag);
        }
        for (uint64_t p = start; p < query->GetProgram().Size(); ++p) out.words.push_back(query->GetProgram()[p]);
        const auto& records = query->GetMessageRecords();
        for (size_t i = recordsBefore; i < records.size(); ++i) out.records.push_back(Describe(records[i]));
        return out;
    }
    Compiled Value(const std::string& xml, uint32_t cellQueryFlag = 0) { return Compile(xml, 0, cellQueryFlag, true); }

    //! The query-element index of `element`, or -1 when the query does not hold it.
    int64_t IndexOf(OVRAElement* element) {
        for (uint32_t i = 0; query->GetQueryElement(i); ++i)
            if (query->GetQueryElement(i).get() == element) return i;
        return -1;
    }
    //! The index of the query element last added.
    uint32_t LastIndex() {
        uint32_t i = 0;
        while (query->GetQueryElement(i)) ++i;
        return i - 1;
    }

    //! Unique names of the cube's objects.
    template <class T>
    static std::string Name(T* object) {
        I18NString name;
        object->GetUniqueName(name);
        return name.toUtf8();
    }

    std::vector<BRNIDOM_Document> documents;
    std::unique_ptr<EncoderQuery> query;
    std::unique_ptr<OVRAQueryDimFlag> flags;
};

}  // namespace encodetest
