// Shared pieces of the iterator suites: a query of the delivery cube that counts the cells
// it asks the in-memory adapter for, may answer chosen cells itself and takes a default
// value; a day hierarchy of twelve roots and a stored measure beside the delivery cube's
// hierarchies; windows made as the host makes them, and the iterators they hand out.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "delivery/DeliveryFixture.h"
#include "delivery/OVRACellIterator.h"
#include "delivery/OVRAEdgeIterator.h"
#include "delivery/OVRAMasterDataset.h"
#include "delivery/OVRAPartialDataset.h"
#include "foundation/OVRAConnection.h"
#include "host/IVKIterators.h"
#include "support/CellCountingQuery.h"

namespace iteratortest {

using namespace deliverytest;

//! A window query that counts its cell reads, may answer cells through `answer` instead of
//! the adapter's table, and takes a default value.
class CellQuery : public CellCountingQuery<WindowQuery> {
public:
    using CellCountingQuery<WindowQuery>::CellCountingQuery;
    using OVRAQuery::SetDefaultValue;
    //! Sets the flag the dimension line sets when it meets an invalid member counted as null.
    void SetNullContextFlag(int flag) { m_nullContext = flag; }

    BRNSmartPointer<OVRAResult> ProviderQuery(std::vector<BRNSmartPointer<OVRAMember>>& cellDomain) override {
        if (!answer) return CellCountingQuery<WindowQuery>::ProviderQuery(cellDomain);
        ++cells;
        return answer(cellDomain);
    }

    std::function<ResultPtr(const std::vector<MemberPtr>&)> answer;  //!< empty: the adapter answers
};

//! The delivery cube with twelve days and a stored measure, and windows over a CellQuery.
class IteratorTest : public DaysTest {
protected:
    IteratorTest() { MakeQuery<CellQuery>(); }
    CellQuery& Cells() { return static_cast<CellQuery&>(Query()); }
    //! A new query, once the window and master dataset of the last one are gone.
    void Fresh() {
        partial.reset();
        master.reset();
        MakeQuery<CellQuery>();
    }
    //! Stores `value` in the cell of `members`, the default members of the other dimensions
    //! and the units.
    void Store(std::vector<MemMember*> members, const MemValue& value) {
        members.push_back(units);
        for (const BRNSmartPointer<OVRADimension>& dimension : cube->GetDimensionList()) {
            bool given = false;
            for (MemMember* member : members) given |= member->Dimension() == dimension;
            if (!given) members.push_back(static_cast<MemMember*>(dimension->DefaultMember().get()));
        }
        build.SetCell(members, value);
    }
    //! The window of the edges added so far from one start and count per edge, in the host's mode.
    OVRAPartialDataset& Window(const std::vector<int32_t>& starts, const std::vector<int32_t>& counts,
                               int firstMode = 0, int secondMode = 0) {
        if (!master) master = std::make_unique<OVRAMasterDataset>(&Query());
        partial.reset(static_cast<OVRAPartialDataset*>(
            master->GetPartialDataset(starts, counts, sizes, firstMode, secondMode)));
        EXPECT_NE(partial, nullptr);
        return *partial;
    }
    //! The whole of every edge.
    OVRAPartialDataset& WholeWindow() {
        const std::vector<int32_t> ones(Query().GetNumEdges(), 1);
        return Window(ones, std::vector<int32_t>(Query().GetNumEdges(), 0));
    }
    std::unique_ptr<IVKCellIterator> NewCellIterator() {
        return std::unique_ptr<IVKCellIterator>(partial->GetCellIterator());
    }
    std::unique_ptr<OVRAEdgeIterator> NewEdgeIterator(int32_t edge) {
        return std::unique_ptr<OVRAEdgeIterator>(static_cast<OVRAEdgeIterator*>(partial->GetEdgeIterator(edge)));
    }

    std::unique_ptr<OVRAMasterDataset> master;
    std::unique_ptr<OVRAPartialDataset> partial;
    std::vector<uint32_t> sizes;
};

//! The tuple ordinals of the current cell, "o0,o1" (one per edge but the slicer).
inline std::string Where(IVKCellIterator& cells, int edges) {
    std::string text;
    for (int e = 0; e < edges; ++e) text += (e ? "," : "") + std::to_string(cells.GetEdgeCoordinate(e));
    return text;
}

//! The value of `record` as text: a number, a quoted text, "null" or "state N".
inline std::string ValueOf(const VKColumnValue& record) {
    if (record.state == 1) return "null";
    if (record.state != 0) return "state " + std::to_string(record.state);
    switch (record.dataType) {
        case BRNDB_SCALED_INTEGER: return std::to_string(*static_cast<const int32_t*>(record.value));
        case BRNDB_DOUBLE: {
            std::string text = std::to_string(*static_cast<const double*>(record.value));
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
            return text;
        }
        case BRNDB_STRING: return "'" + static_cast<const I18NString*>(record.value)->toUtf8() + "'";
        default: return "type " + std::to_string(record.dataType);
    }
}

//! The current cell's value.
inline std::string Value(IVKCellIterator& cells) {
    VKColumnValue record;
    cells.GetColumn(0, &record);
    return ValueOf(record);
}

}  // namespace iteratortest
