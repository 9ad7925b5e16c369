// What the in-memory adapter's suites share: a connection with one cube being declared,
// and short ways to name the members a list holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/OVRAMember.h"
#include "foundation/OVRAMessages.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"
#include "support/RaisedError.h"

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

}  // namespace memorytest
