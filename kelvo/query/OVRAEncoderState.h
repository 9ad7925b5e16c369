// OVRAEncoderState: what the expression encoder of a query keeps between the expressions
// of one request. The non-arithmetic mark and the currency and unit collection belong to
// the calculated member being compiled; the encoded hierarchies, the referenced dimensions
// and the index beside the explicit-member list to the whole request; the name indexes of
// named sets let a reference find its set without a scan; the nesting depth and the code
// start guard one definition against unbounded requests. The query owns one and resets it
// with every request it reads, and the cached time dimension with every cube it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "query/OVRAQueryDimFlag.h"

class OVRACube;
class OVRAMember;

//! The encoder's memory across the expressions of one request.
struct OVRAEncoderState {
    //! Deepest nesting of expression elements encoded within one definition.
    static constexpr uint32_t MAX_NESTING = 1000;
    //! Most words one definition's code may take.
    static constexpr uint64_t MAX_DEFINITION_WORDS = uint64_t{1} << 24;

    //! Set when the expression is more than arithmetic over stored measures.
    uint32_t nonArithmeticMark = 0;
    //! Collect words and whether a first id was taken, for currency and unit of measure.
    uint32_t currencyCollect = 1;
    uint32_t unitCollect = 1;
    bool currencyTaken = false;
    bool unitTaken = false;

    //! Per dimension (by identity), the first hierarchy an expression used.
    std::map<const OVRADimension*, BRNSmartPointer<OVRAHierarchy>> encodedHierarchies;
    //! Indices of the dimensions whose default member was named, in order of first reference.
    std::vector<uint32_t> referencedDimensions;
    //! The members of the explicit-member list, for a lookup without a scan.
    std::unordered_set<const OVRAMember*> explicitMembers;

    //! The cube's time dimension once looked for; `timeSearched` set after the first search.
    BRNSmartPointer<OVRADimension> timeDimension;
    bool timeSearched = false;

    //! The first request named set of each name, and how many records it has indexed.
    std::unordered_map<I18NString, uint32_t> requestSetIndex;
    size_t requestSetsIndexed = 0;
    //! The first cube named set of each name, with the cube and list size it was built from.
    std::unordered_map<I18NString, uint32_t> cubeSetIndex;
    const OVRACube* cubeSetCube = nullptr;
    size_t cubeSetCount = 0;
    bool cubeSetBuilt = false;

    //! Flag maps lent to the scopes of the expression being encoded; the first
    //! `flagPoolUsed` are out.
    std::vector<std::unique_ptr<OVRAQueryDimFlag>> flagPool;
    size_t flagPoolUsed = 0;
    //! The kind word the innermost cube-item reference shows in the element path.
    I18NString pathKindWord;

    //! Nesting of Encode calls; 0 between definitions.
    uint32_t depth = 0;
    //! Where the definition being encoded began, and whether its limit was reported.
    uint64_t definitionStart = 0;
    bool limitReported = false;
};
