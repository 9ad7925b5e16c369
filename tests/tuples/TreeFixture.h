// What the suites of the set-element nodes, the tree list and its index share: the
// tuple-list model, tree lists made from member tuples, and forests and orderings read
// back as text.
#pragma once

#include <string>
#include <vector>

#include "tuples/OVRASetElem.h"
#include "tuples/OVRATreeTupleIndex.h"
#include "tuples/OVRATreeTupleList.h"
#include "tuples/TupleFixture.h"

namespace tupletest {

//! The tuple-list model with tree lists of its members.
struct TreeModel : TupleModel {
    //! A tree list of `tuples`, each one member per dimension.
    BRNSmartPointer<OVRATreeTupleList> Tree(const std::vector<std::vector<OVRAMember*>>& tuples) {
        BRNSmartPointer<OVRATreeTupleList> list(new OVRATreeTupleList(&connection, static_cast<uint32_t>(tuples.at(0).size())));
        for (const auto& tuple : tuples) {
            Members members(tuple.begin(), tuple.end());
            list->AddTuple(members.data());
        }
        return list;
    }
};

//! The chain and `depth` depths below it as "a(x y) b(z)"; "-" for a node marked deleted.
inline std::string Shape(const OVRASetElem* chain, uint32_t depth) {
    std::string text;
    for (const OVRASetElem* node = chain; node; node = node->Next()) {
        if (!text.empty()) text += " ";
        text += node->Member() ? Name(node->Member().get()) : "-";
        if (depth > 0) text += "(" + Shape(node->Children(), depth - 1) + ")";
    }
    return text;
}

//! The tuples of `index` in its order, as Read writes a list's.
inline std::string Ordered(OVRATupleIndex* index) {
    std::string text;
    Members tuple(index->DimensionCount());
    for (uint32_t p = 0; p < index->Size(); ++p) {
        index->Tuple(p, tuple.data());
        if (!text.empty()) text += " ";
        for (size_t d = 0; d < tuple.size(); ++d) text += (d ? "*" : "") + Name(tuple[d].get());
    }
    return text;
}

}  // namespace tupletest
