// Cube, dimension, hierarchy, level and measure derived as an adapter derives them, with
// no data source behind them, and a small model that wires them to a connection. The
// cube-model suites build a few objects by hand with these; members come from the member
// doubles. Each double answers what only the data source knows from its own name, and
// counts the calls of the hooks the toolkit drives (loading measures, destruction).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRACube.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAHierarchy.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "support/MemberDoubles.h"

//! The operation name of the internal error that `body` raises; empty when it raises none.
//! Any other exception fails the calling test.
std::string InternalErrorOperation(const std::function<void()>& body);

//! A summing measure named "Double" that counts its destructions in `*destroyed` (when given).
class MeasureDouble : public OVRAMeasure {
public:
    explicit MeasureDouble(int* destroyed = nullptr)
        : OVRAMeasure(ROLLUP_SUM, ROLLUP_SUM, 0, 0, 0, 0), m_destroyed(destroyed) {}
    ~MeasureDouble() override;

    void GetUniqueName(I18NString& out) override { out = "[Measures].[Double]"; }
    void GetName(I18NString& out) override { out = "Double"; }
    int GetCaption(OVRAString&) override { return 0; }
    int GetDescription(OVRAString&) override { return 0; }
    //! Empty: the double belongs to no level.
    BRNSmartPointer<OVRALevel> LevelScope() override { return {}; }

private:
    int* m_destroyed;
};

//! A cube whose LoadMeasures adds the measures `pendingMeasures` makes, and counts its calls.
class CubeDouble : public OVRACube {
public:
    using OVRACube::OVRACube;

    void Load() override {}
    void ReservedOperation() override {}
    void PostLoad() override {}
    //! Resolves nothing.
    void ParseUniqueName(BRNSmartPointer<OVRAElement>&, uint32_t, const I18NString&, int, int) override {}
    void LoadMeasures() override;
    int IsMeasureListUpdateRequired() override { return updateRequired; }

    int loadMeasuresCalls = 0;            //!< how often LoadMeasures ran
    int measuresPerLoad = 0;              //!< how many new measures each LoadMeasures adds
    int updateRequired = 0;               //!< what IsMeasureListUpdateRequired answers
};

//! A dimension whose unique name is its bracketed name.
class DimensionDouble : public OVRADimension {
public:
    using OVRADimension::OVRADimension;

    char* Dump(char* buffer) override;
    void GetUniqueName(I18NString& out) override;
    int GetCaption(OVRAString& out) override;
    int GetDescription(OVRAString& out) override;
    unsigned GetCardinality() override;
    //! The last level of the default hierarchy.
    BRNSmartPointer<OVRALevel> GetLowestLevel() override;
    using OVRADimension::GetCaption;
};

//! A hierarchy whose unique name is its dimension's followed by its bracketed name, and
//! which asks for surrogate roots when `surrogateRoots` is set.
class HierarchyDouble : public OVRAHierarchy {
public:
    //! A level-based (or, with `parentChild`, a parent-child) hierarchy of `dimension`.
    HierarchyDouble(OVRADimension* dimension, const I18NString& name, int parentChild = 0);

    char* Dump(char* buffer) override;
    void GetUniqueName(I18NString& out) override;
    using OVRAHierarchy::GetUniqueName;
    unsigned GetCardinality() override;
    int GetCaption(OVRAString& out) override;
    using OVRAHierarchy::GetCaption;
    int GetDescription(OVRAString& out) override;
    uint32_t GetHashIndex() override { return GetIndex(); }
    int RequiresSurrogateRoots() override { return surrogateRoots; }

    int surrogateRoots = 0;  //!< what RequiresSurrogateRoots answers
};

//! A level whose unique name is its hierarchy's followed by its bracketed name.
class LevelDouble : public OVRALevel {
public:
    using OVRALevel::OVRALevel;

    char* Dump(char* buffer) override;
    unsigned GetCardinality() override;
    int GetUniqueName(I18NString& out) override;
    int GetCaption(OVRAString& out) override;
    int GetDescription(OVRAString& out) override;
    void GetPropertyList(std::vector<OVRAProperty*>&, OVRAProperty*) override {}
};

//! A connection with a cube that is its default cube, so that hierarchies can be added.
struct CubeModel {
    CubeModel();
    ~CubeModel();
    CubeModel(const CubeModel&) = delete;
    CubeModel& operator=(const CubeModel&) = delete;

    //! A new dimension added to the cube.
    BRNSmartPointer<DimensionDouble> AddDimension(const I18NString& name, int isTime = 0, int isMeasure = 0);
    //! A new hierarchy added to `dimension`, which becomes its default hierarchy when it has none.
    BRNSmartPointer<HierarchyDouble> AddHierarchy(const BRNSmartPointer<DimensionDouble>& dimension,
                                                  const I18NString& name, int parentChild = 0);
    //! A new level appended to `hierarchy`, with the next ordinal.
    BRNSmartPointer<LevelDouble> AddLevel(const BRNSmartPointer<HierarchyDouble>& hierarchy, const I18NString& name,
                                          dateLevel_e kind = DATE_LEVEL_NONE);
    //! A new root member of `hierarchy` on `level` (empty in a parent-child hierarchy).
    BRNSmartPointer<TreeMember> AddRoot(const BRNSmartPointer<HierarchyDouble>& hierarchy, const I18NString& name,
                                        BRNSmartPointer<OVRALevel> level = {});

    RecordingConnection connection;
    CubeDouble cube;
};
