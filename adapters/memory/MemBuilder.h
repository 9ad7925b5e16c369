// MemBuilder: declares the contents of an in-memory cube: its dimensions, hierarchies,
// levels and members, the properties members carry, its measures, and the values stored
// in its cells. Every declaration is checked before anything changes, so a rejected one
// (the internal error, naming what was wrong) leaves the cube as it was.
//
//     MemConnection connection;
//     MemCube* cube = connection.AddCube("Catalog", "Schema", "Sales");
//     MemBuilder build(cube);
//     MemHierarchy* products = build.AddHierarchy(build.AddDimension("Product"), "Products");
//     MemLevel* family = build.AddLevel(products, "Family");
//     MemLevel* item = build.AddLevel(products, "Item");
//     MemMember* drinks = build.AddMember(family, "Drinks");
//     MemMember* tea = build.AddMember(item, "Tea", drinks);
//     build.SetCell({tea, build.AddMeasure("Units")}, 12.0);
//
// Unique names join bracketed names with "." from the dimension down: a member's is its
// parent's (or, for a root, its hierarchy's) followed by its own name, so
// "[Product].[Products].[Drinks].[Tea]"; a level's is its hierarchy's followed by its name.
#pragma once

#include <cstdint>
#include <vector>

#include "core/BRNDBDatatype.h"
#include "core/I18NString.h"
#include "foundation/OVRALevel.h"
#include "foundation/OVRAMeasure.h"
#include "memory/MemHierarchy.h"
#include "memory/MemValue.h"

class MemConnection;
class MemCube;
class MemDimension;
class MemLevel;
class MemMeasure;
class MemMember;
class MemConversion;
class MemUnit;
class MemVariable;
struct MemConversionFields;
struct MemUnitFields;
struct MemVariableFields;
class OVRACube;
class OVRADimension;
class OVRALevelProperty;

//! The kinds of dimension AddDimension makes; the measure dimension comes with AddMeasure.
enum MemDimensionKind {
    MEM_REGULAR_DIMENSION,  //!< an ordinary dimension
    MEM_TIME_DIMENSION,     //!< the time dimension, which the to-date functions work on
};

//! Declares the contents of one MemCube.
class MemBuilder {
public:
    //! Declares into `cube`, which is its connection's default cube while the builder lives:
    //! hierarchies are numbered in the connection's cube.
    explicit MemBuilder(MemCube* cube);
    //! Gives the connection its default cube back.
    ~MemBuilder();
    MemBuilder(const MemBuilder&) = delete;
    MemBuilder& operator=(const MemBuilder&) = delete;

    // --- structure -----------------------------------------------------------------------------
    //! A new dimension named `name`.
    MemDimension* AddDimension(const I18NString& name, MemDimensionKind kind = MEM_REGULAR_DIMENSION);
    //! A new hierarchy of `dimension` with the MemShape flags `shape`; the dimension's first
    //! hierarchy is its default one.
    MemHierarchy* AddHierarchy(MemDimension* dimension, const I18NString& name, unsigned shape = MEM_REGULAR);
    //! A new level below the levels `hierarchy` has (not of a parent-child hierarchy).
    MemLevel* AddLevel(MemHierarchy* hierarchy, const I18NString& name, dateLevel_e kind = DATE_LEVEL_NONE);
    //! A new member of `level` under `parent`, or a root when `parent` is null. The parent is
    //! on the level just above, or, in a ragged hierarchy, on any level above; a ragged
    //! hierarchy may also have roots below the top level. Only a multi-root hierarchy has
    //! more than one root. The caption is the name unless `caption` is given.
    MemMember* AddMember(MemLevel* level, const I18NString& name, MemMember* parent = nullptr,
                         const I18NString& caption = I18NString());
    //! A new member of the parent-child hierarchy `hierarchy` under `parent`, or a root.
    MemMember* AddMember(MemHierarchy* hierarchy, const I18NString& name, MemMember* parent = nullptr,
                         const I18NString& caption = I18NString());
    //! Fills an empty hierarchy with the levels Year, Quarter and Month (of those date kinds)
    //! and their members: `yearCount` years from `firstYear` ("2024"), each with quarters
    //! "Q1" to "Q4", each with its three months ("Jan" to "Dec"). More than one year needs a
    //! multi-root hierarchy.
    void AddCalendar(MemHierarchy* hierarchy, int firstYear, int yearCount);

    // --- properties ------------------------------------------------------------------------------
    //! Declares the property `name` of the members of `level`, of type BRNDB_STRING or
    //! BRNDB_DOUBLE; like-named properties of the dimension's levels share one dimension property.
    void AddProperty(MemLevel* level, const I18NString& name, BRNDBDatatype type);
    //! Declares the property `name` of the members of the parent-child hierarchy `hierarchy`.
    void AddProperty(MemHierarchy* hierarchy, const I18NString& name, BRNDBDatatype type);
    //! Gives `member` its value of the declared property `name`: a text for BRNDB_STRING, a
    //! number otherwise.
    void SetProperty(MemMember* member, const I18NString& name, const MemValue& value);

    // --- measures and cells ----------------------------------------------------------------------
    //! A new measure and its member of the measure dimension "Measures", made with the first
    //! measure, which becomes the cube's default measure; with its rollups over sets without
    //! and with a time dimension, and its format string.
    MemMember* AddMeasure(const I18NString& name, RollupType_e rollup = ROLLUP_SUM,
                          RollupType_e timeRollup = ROLLUP_SUM, OVRAFormatStringType formatType = FORMAT_STRING_NONE,
                          const I18NString& formatString = I18NString());
    //! Makes the measure of the measure member `measure` a currency amount in `code`
    //! (ISO 4217, "EUR").
    void SetMeasureCurrency(MemMember* measure, const I18NString& code);
    //! Gives the measure of the measure member `measure` its unit of measure.
    void SetMeasureUnit(MemMember* measure, const I18NString& unit);
    //! Declares that the measure of the measure member `measure` applies to the dimension of
    //! `level` at `level` (a level of this cube); a measure applies to no dimension it has
    //! no level for.
    void SetMeasureScope(MemMember* measure, MemLevel* level);
    //! Stores `value` in the cell given by one member of each dimension of the cube, in any
    //! order, replacing what was stored there.
    void SetCell(const std::vector<MemMember*>& members, const MemValue& value);

    // --- objects supplied whole ------------------------------------------------------------------
    //! A new variable of the cube's connection, listed after those declared before it.
    MemVariable* AddVariable(const MemVariableFields& fields);
    //! A new named set `name` of the cube over the members of `hierarchy`, holding `members`
    //! in order; a name the cube has a named set of already is refused.
    void AddNamedSet(const I18NString& name, MemHierarchy* hierarchy, const I18NString& caption = I18NString(),
                     const I18NString& text = I18NString(), const std::vector<MemMember*>& members = {});
    //! A new macro `name` of the cube holding `value`, of the data type `type`; a name the
    //! cube has a macro of already is refused.
    void AddMacro(const I18NString& name, BRNDBDatatype type, const MemValue& value);
    //! A new unit of measure of the cube.
    MemUnit* AddUnit(const MemUnitFields& fields);
    //! A new unit conversion of the cube.
    MemConversion* AddConversion(const MemConversionFields& fields);

private:
    //! A new dimension with its flags.
    MemDimension* MakeDimension(const I18NString& name, int isTime, int isMeasure);
    //! A new member, after the checks that do not depend on levels.
    MemMember* MakeMember(MemHierarchy* hierarchy, MemLevel* level, const I18NString& name, MemMember* parent,
                          const I18NString& caption);
    //! Declares a property on `declared` (a level's or a parent-child hierarchy's list).
    void DeclareProperty(MemHierarchy* hierarchy, std::vector<OVRALevelProperty*>& declared, uint32_t levelNameId,
                         const I18NString& name, BRNDBDatatype type);
    //! The measure of a measure member of the cube; the internal error, naming
    //! `operationName`, for any other member.
    MemMeasure* MeasureOf(MemMember* member, const char* operationName) const;
    //! The internal error unless a first measure named `name` and the measure dimension made
    //! with it can both be declared.
    void RequireFirstMeasureFits(const I18NString& name) const;
    //! The level of the measure dimension, made with the first measure.
    MemLevel* MeasureLevel();
    //! The internal error, naming `operationName`, unless `dimension` belongs to the cube.
    void RequireOwn(OVRADimension* dimension, const char* operationName) const;
    //! The internal error, naming `operationName`, unless the connection's cube is the cube
    //! (hierarchies are numbered in the connection's cube).
    void RequireCurrentCube(const char* operationName) const;
    //! The internal error, naming `operationName`, unless `uniqueName` is free in the cube.
    void RequireFree(const I18NString& uniqueName, const char* operationName) const;

    MemCube* m_cube;
    MemConnection* m_connection;
    OVRACube* m_previousDefaultCube;
};
