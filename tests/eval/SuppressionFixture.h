// Shared pieces of the suppression suites: a connected in-memory cube of rows, columns and
// pages with one measure, on a connection named for the classic zero check ("Memory") or
// for the sub-cube suppression (string 1202's text); a query that counts the cells it is
// asked for, records what the zero-check hook receives and what the sub-cube hook is
// offered, and can switch the adapter's own hooks off or fail at a chosen cell; and the
// binding of query edges straight from sets, as the walk of a request binds them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eval/OVRASuppressEdge.h"
#include "eval/OVRAZeroCheck.h"
#include "foundation/OVRACalculatedMember.h"
#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"
#include "query/OVRAQueryEdge.h"
#include "support/ConnectedModel.h"
#include "support/ProgramBuilder.h"
#include "tuples/OVRAFlags.h"
#include "tuples/OVRASet.h"
#include "tuples/OVRATupleRef.h"
#include "util/VOSKI18Nres.h"

namespace suppressiontest {

using MemberPtr = BRNSmartPointer<OVRAMember>;
using SetPtr = BRNSmartPointer<OVRASet>;
using ResultPtr = BRNSmartPointer<OVRAResult>;

//! The bits of `flags` as 0s and 1s, "-" for none.
inline std::string Bits(const BRNSmartPointer<OVRAFlags>& flags) {
    if (!flags) return "-";
    std::string text;
    for (uint32_t i = 0; i < flags->Size(); ++i) text += flags->Value(i) ? '1' : '0';
    return text;
}

//! A calculated member whose tag a test chooses.
class TaggedMember : public OVRACalculatedMember {
public:
    TaggedMember(OVRAQuery* query, const char* name, unsigned serial, BRNSmartPointer<OVRAElement> parent, int tag)
        : OVRACalculatedMember(query, name, 0, serial, std::move(parent)), m_tag(tag) {}
    int GetTag() override { return m_tag; }

private:
    int m_tag;
};

//! What one ZeroCheck call received.
struct ZeroCheckCall {
    int zeros = 0;
    int nulls = 0;
    size_t dimLine = 0;
    //! Per record: "rows@start+count calc=<bits> result=<yes|no>", "null@..." without a set.
    std::vector<std::string> records;
};

//! The in-memory query with probes: cells asked per cell, hooks that can be switched or
//! made to fail, and the flags seen while cells are evaluated.
class ProbeQuery : public MemQuery {
public:
    using MemQuery::MemQuery;

    //! Counts every cell evaluated, stored or calculated, keyed by the names of the context.
    ResultPtr Query(int shortCut) override {
        ++cellCalls;
        std::string key;
        for (const MemberPtr& member : GetDomainStack()) {
            I18NString name;
            member->GetName(name);
            key += name.toUtf8() + "/";
        }
        ++perCell[key];
        inProgressSeen = IsSuppressionInProgress();
        inEffectSeen = GetZeroCheckSuppressFlags();
        if (failAtCall != 0 && cellCalls == failAtCall) OVRA_INTERNAL_ERROR("ProbeQuery::ProviderQuery");
        return MemQuery::Query(shortCut);
    }
    int ProviderSubCubeSuppress(std::vector<OVRASuppressEdge*>& edges) override {
        std::string spec;
        for (OVRASuppressEdge* edge : edges) spec += std::to_string(edge->GetEdge()) + "IMO"[edge->GetCurrentChunkType()];
        offered.push_back(spec);
        if (simpleOverride) return simpleOverride(edges);
        return MemQuery::ProviderSubCubeSuppress(edges);
    }
    int HasZeroCheck() override { return hasZeroCheck < 0 ? MemQuery::HasZeroCheck() : hasZeroCheck; }
    int HasSingleZeroCheck() override { return hasSingle < 0 ? MemQuery::HasSingleZeroCheck() : hasSingle; }
    void ZeroCheck(int zeros, int nulls, std::vector<MemberPtr>& dimLine,
                   std::vector<OVRAZeroCheckParameters*>& parameters) override {
        ZeroCheckCall call{zeros, nulls, dimLine.size(), {}};
        for (const OVRAZeroCheckParameters* p : parameters)
            call.records.push_back((p->m_set ? std::to_string(p->m_set->GetRowCount()) : std::string("null")) + "@" +
                                   std::to_string(p->m_start) + "+" + std::to_string(p->m_count) +
                                   " calc=" + Bits(p->m_calculated) + " result=" + (p->m_result ? "yes" : "no"));
        zeroChecks.push_back(call);
        if (zeroCheckOverride) return zeroCheckOverride(parameters);
        if (baseZeroCheck) return OVRAQuery::ZeroCheck(zeros, nulls, dimLine, parameters);
        MemQuery::ZeroCheck(zeros, nulls, dimLine, parameters);
    }
    int HasCache() override { return hasCache; }
    using OVRAQuery::SetCache;
    //! One line per announcement: "rows@start+size" per set.
    void SetCache(uint32_t, std::vector<SetPtr>& sets, std::vector<uint32_t>& starts, std::vector<uint32_t>& sizes,
                  std::vector<MemberPtr>&, std::vector<MemberPtr>&) override {
        std::string line;
        for (size_t i = 0; i < sets.size(); ++i)
            line += (line.empty() ? "" : " ") + std::to_string(sets[i]->GetRowCount()) + "@" + std::to_string(starts[i]) +
                    "+" + std::to_string(sizes[i]);
        announcements.push_back(line);
    }
    int IsSuppressCalculation(BRNSmartPointer<OVRACalculatedMember> member) override {
        if (zeroCheckWord) SetZeroCheckWord(zeroCheckWord);
        return suppressCalculation < 0 ? MemQuery::IsSuppressCalculation(std::move(member)) : suppressCalculation;
    }

    int hasZeroCheck = -1;         //!< -1: the adapter's answer
    int hasSingle = -1;            //!< -1: the adapter's answer
    int suppressCalculation = -1;  //!< -1: the toolkit's default
    int baseZeroCheck = 0;         //!< 1: the toolkit's default ZeroCheck (the internal error)
    int32_t zeroCheckWord = 0;     //!< non-zero: IsSuppressCalculation sets the zero-check word to it
    uint32_t failAtCall = 0;       //!< the cell call that raises; 0 for none
    int hasCache = 0;              //!< what HasCache answers
    std::function<int(std::vector<OVRASuppressEdge*>&)> simpleOverride;
    std::function<void(std::vector<OVRAZeroCheckParameters*>&)> zeroCheckOverride;

    uint32_t cellCalls = 0;
    std::map<std::string, int> perCell;
    int32_t inProgressSeen = -1;
    uint32_t inEffectSeen = 99;
    std::vector<std::string> offered;
    std::vector<ZeroCheckCall> zeroChecks;
    std::vector<std::string> announcements;
};

//! A connected cube of three one-level dimensions (rows r0.., columns c0.., pages p0..) and
//! one measure, on a connection named `provider`.
class Grid {
public:
    Grid(const std::string& provider, uint32_t rows, uint32_t columns, uint32_t pages = 1)
        : connection(I18NString(provider.c_str())) {
        if (provider != MemConnection::PROVIDER) OVRACommon::InitFormattingService(provider.c_str(), "");
        connectedtest::Connect(connection, "en_US");
        rowLevel = build.AddLevel(build.AddHierarchy(build.AddDimension("Row"), "Rows", MEM_MULTI_ROOT), "R");
        columnLevel = build.AddLevel(build.AddHierarchy(build.AddDimension("Column"), "Columns", MEM_MULTI_ROOT), "C");
        pageLevel = build.AddLevel(build.AddHierarchy(build.AddDimension("Page"), "Pages", MEM_MULTI_ROOT), "P");
        for (uint32_t i = 0; i < rows; ++i) row.push_back(build.AddMember(rowLevel, ("r" + std::to_string(i)).c_str()));
        for (uint32_t i = 0; i < columns; ++i)
            column.push_back(build.AddMember(columnLevel, ("c" + std::to_string(i)).c_str()));
        for (uint32_t i = 0; i < pages; ++i) page.push_back(build.AddMember(pageLevel, ("p" + std::to_string(i)).c_str()));
        units = build.AddMeasure("Units");
        query = std::make_unique<ProbeQuery>(&connection);
        query->SetCube(cube);
    }

    //! Stores `value` at row r, column c and page p.
    void Cell(uint32_t r, uint32_t c, const MemValue& value, uint32_t p = 0) {
        build.SetCell({row[r], column[c], page[p], units}, value);
    }
    //! A one-dimension set of `members`.
    SetPtr Set(const std::vector<MemMember*>& members) {
        return new OVRASet(query.get(), std::vector<MemberPtr>(members.begin(), members.end()), 0);
    }
    //! A one-dimension set of any members (calculated ones among them).
    SetPtr SetOf(const std::vector<MemberPtr>& members) { return new OVRASet(query.get(), members, 0); }
    //! A new edge over `set` with the suppression flags `flags`, added to the query's edges.
    OVRAQueryEdge* AddEdge(SetPtr set, uint32_t flags = 0) {
        OVRAQueryEdge* edge = query->CreateNewOVRAQueryEdge();
        query->AddEdge(edge);
        edge->SetName(("e" + std::to_string(query->GetNumEdges())).c_str());
        edge->SetSet(std::move(set));
        edge->SetSuppressFlags(flags, 0, I18NString());
        return edge;
    }
    //! The slicer: the one tuple of the measure.
    OVRAQueryEdge* AddSlicer() { return AddEdge(Set({units})); }
    //! A calculated member of `hierarchy` (the rows' by default) with tag `tag`.
    MemberPtr Calculated(const char* name, int tag = 0, OVRAHierarchy* hierarchy = nullptr) {
        BRNSmartPointer<TaggedMember> member = new TaggedMember(
            query.get(), name, ++serial, BRNSmartPointer<OVRAElement>(hierarchy ? hierarchy : row[0]->Hierarchy().get()), tag);
        // Its value is null: a program that pushes the null state.
        member->FinalizeConstruction(0, 0, AddCode(*query, {OP_state, RESULT_NULL, OP_return}));
        return member.get();
    }
    //! The names of edge `e`'s rows, blank-separated.
    std::string Rows(uint32_t e) {
        std::string text;
        const SetPtr set = query->GetEdge(e)->GetSet();
        std::vector<MemberPtr> tuple(set->GetTupleSize());
        for (BRNSmartPointer<OVRATupleRef> cursor = set->Goto(0); cursor->IsValid(); ++*cursor) {
            cursor->Tuple(tuple.data());
            for (const MemberPtr& member : tuple) {
                I18NString name;
                member->GetName(name);
                text += (text.empty() ? "" : " ") + name.toUtf8();
            }
        }
        return text;
    }
    //! The zero-check mark of edge `e`.
    uint32_t Mark(uint32_t e) { return query->GetEdge(e)->GetZeroCheckMark(); }
    //! Runs the driver with `requested` per edge.
    void Apply(std::vector<uint32_t> requested) { query->ApplySuppression(requested); }

    connectedtest::FormattingToolkit toolkit;  // first: it outlives the connection
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Grid");
    MemBuilder build{cube};
    MemLevel* rowLevel = nullptr;
    MemLevel* columnLevel = nullptr;
    MemLevel* pageLevel = nullptr;
    std::vector<MemMember*> row, column, page;
    MemMember* units = nullptr;
    std::unique_ptr<ProbeQuery> query;
    unsigned serial = 0;
};

//! The data-source names of the two paths.
inline const std::string CLASSIC = MemConnection::PROVIDER;
inline std::string SubCube() { return VOSKI18Nres::getString(OVRAStr::SubCubeProviderName).toUtf8(); }

}  // namespace suppressiontest
