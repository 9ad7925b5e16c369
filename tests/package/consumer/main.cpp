// A program that lives outside the toolkit's source tree and is built against an installed
// package alone: it starts the toolkit, declares a small cube with the in-memory adapter,
// walks a member's children and prints the value stored for each. The package tests
// compare what it prints with expected.txt.
#include <cstdio>
#include <vector>

#include "core/BRNThrowable.h"
#include "core/I18NString.h"
#include "foundation/OVRACommon.h"
#include "foundation/OVRAMember.h"
#include "foundation/OVRAResult.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCube.h"
#include "memory/MemMember.h"
#include "memory/MemQuery.h"

namespace {

//! Prints the unique name of each child of `parent` and the value stored for it and `measure`.
void PrintChildren(MemConnection& connection, OVRAMember* parent, MemMember* measure) {
    std::vector<BRNSmartPointer<OVRAMember>> children;
    parent->ChildrenSet(children, 100);
    MemQuery query(&connection);
    for (const auto& child : children) {
        std::vector<BRNSmartPointer<OVRAMember>> cell{child, measure};
        BRNSmartPointer<OVRAResult> value = query.ProviderQuery(cell);
        I18NString name;
        child->GetUniqueName(name);
        std::printf("%s %g\n", name.c_str(), value->NumericPtr()->GetValue());
    }
}

}  // namespace

int main() {
    OVRACommon::Initialize();
    int status = 0;
    try {
        MemConnection connection;
        MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
        MemMember* units = nullptr;
        {
            MemBuilder build(cube);
            MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products", MEM_MULTI_ROOT);
            MemLevel* family = build.AddLevel(products, "Family");
            MemLevel* item = build.AddLevel(products, "Item");
            MemMember* drinks = build.AddMember(family, "Drinks");
            MemMember* tea = build.AddMember(item, "Tea", drinks);
            MemMember* coffee = build.AddMember(item, "Caf\xc3\xa9", drinks);
            units = build.AddMeasure("Units");
            build.SetCell({tea, units}, 12.0);
            build.SetCell({coffee, units}, 30.5);
        }
        PrintChildren(connection, cube->FindMember("[Product].[Products].[Drinks]"), units);
    } catch (const BRNThrowable& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        status = 1;
    }
    OVRACommon::Terminate();
    return status;
}
