// What the in-memory adapter's suites share: a connection with one cube being declared,
// and short ways to name the members a list holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/BRNThrowable.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"

namespace memorytest {

//! A connection and a cube "Sales" of catalog "Catalog", schema "Schema", being declared.
struct Model {
    MemConnection connection;
    MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
    MemBuilder build{cube};
};

//! The unique name of `member` as UTF-8.
inline std::string UniqueName(OVRAMember* member) {
    I18NString name;
    member->GetUniqueName(name);
    return name.toUtf8();
}

//! The unique names of `members`, in order.
inline std::vector<std::string> UniqueNames(const std::vector<BRNSmartPointer<OVRAMember>>& members) {
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(UniqueName(member.get()));
    return names;
}

//! The throwable `act` raises; a failure when it raises none.
inline BRNThrowable Raised(const std::function<void()>& act) {
    try {
        act();
    } catch (const BRNThrowable& e) {
        return e;
    }
    ADD_FAILURE() << "nothing was raised";
    return BRNThrowable();
}

//! The operation the raise site of `e` named.
inline std::string RaisedOperation(const BRNThrowable& e) {
    return e.getBackTrace().empty() ? std::string() : e.getBackTrace().front().operation;
}

}  // namespace memorytest
