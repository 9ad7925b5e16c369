// The small hierarchy the member suites navigate: one dimension "[Geography]" of the
// cube-model doubles' cube, its hierarchy "[Geography].[Geo]" with the levels Region,
// Country and City (none when parent-child), and the members
//     Europe > France > Paris, Lyon;   Europe > Spain;   Asia
// of a member kind the suite chooses, the two roots on the hierarchy's root list; and a
// short description of the values members answer.
#pragma once

#include <string>

#include "core/BRNSmartPointer.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAResult.h"
#include "support/CubeModelDoubles.h"
#include "support/MemberDoubles.h"

//! The geography tree over members of kind M; the members go before the cube.
template <class M = TreeMember>
struct GeographyTree {
    explicit GeographyTree(int parentChild = 0, int isMeasure = 0) {
        dimension = model.AddDimension("Geography", 0, isMeasure);
        hierarchy = model.AddHierarchy(dimension, "Geo", parentChild);
        if (!parentChild) {
            region = model.AddLevel(hierarchy, "Region");
            country = model.AddLevel(hierarchy, "Country");
            city = model.AddLevel(hierarchy, "City");
        }
        europe = new M(hierarchy.get(), "Europe", region);
        asia = new M(hierarchy.get(), "Asia", region);
        france = europe->template AddChild<M>("France", country);
        spain = europe->template AddChild<M>("Spain", country);
        paris = france->template AddChild<M>("Paris", city);
        lyon = france->template AddChild<M>("Lyon", city);
        hierarchy->AddRootMember(europe);
        hierarchy->AddRootMember(asia);
    }

    //! The connection, for the reports a test looks at.
    RecordingConnection& connection() { return model.connection; }

    CubeModel model;
    BRNSmartPointer<DimensionDouble> dimension;
    BRNSmartPointer<HierarchyDouble> hierarchy;
    BRNSmartPointer<OVRALevel> region, country, city;
    BRNSmartPointer<M> europe, asia, france, spain, paris, lyon;
};

//! "null" for the null value, a number as its digits, a text in quotes.
inline std::string Describe(const BRNSmartPointer<OVRAResult>& result) {
    if (!result) return "no result";
    if (result->GetState() == RESULT_NULL) return "null";
    if (result->GetResultType() == BRNDB_STRING) {
        I18NString text;
        result->GetValue(text);
        return "'" + text.toUtf8() + "'";
    }
    int value = 0, scale = 0;
    result->GetValue(value, scale);
    return std::to_string(value);
}
