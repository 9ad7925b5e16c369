// The property family: named values that members carry beside their cell values (a key,
// a caption, a level number). OVRAProperty is the abstract base that queries, metadata
// answers and the alias table see; OVRADefaultProperty is the kind the toolkit builds in,
// answered by every member alike. Each kind writes itself into a query's program as a
// marker word and a few operand words (Encode); DecodeProperty reads them back. Properties carry no count: the toolkit owns its
// default properties, a dimension owns its dimension properties.
#pragma once

#include <cstdint>

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAElement.h"

class OVRALevel;
class OVRAMember;
class OVRADimension;
class OVRAQuery;
class OVRAResult;
class OVRADefaultProperty;
class OVRADimensionProperty;
class OVRALevelProperty;

//! Abstract base of every member property.
class OVRAProperty {
public:
    OVRAProperty() = default;
    OVRAProperty(const OVRAProperty&) = delete;
    OVRAProperty& operator=(const OVRAProperty&) = delete;
    virtual ~OVRAProperty();

    //! The property's name as shown for `level` (which some kinds ignore).
    virtual void GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) = 0;
    //! The data type of the property's values (for default properties, their identifier).
    virtual BRNDBDatatype GetDataType() = 0;
    //! The data type the values are stored as.
    virtual BRNDBDatatype GetBaseType() = 0;
    //! The format text of the property's values for `member`.
    virtual void GetFormat(BRNSmartPointer<OVRAMember> member, I18NString& out) = 0;
    //! The property's unique name.
    virtual void GetUniqueName(I18NString& out) = 0;
    //! The string-set id of the name of the level the property belongs to; 0 for none.
    virtual unsigned GetLevelNameIndex();
    //! Appends the words that name this property to the query's program.
    virtual void Encode(OVRAQuery* query) = 0;
    //! The property's value for `member`.
    virtual BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember> member) = 0;
    //! The dimension the property belongs to; empty for one that applies to every dimension.
    virtual BRNSmartPointer<OVRADimension> Dimension() = 0;
    //! Whether a member may have no value for it.
    virtual int GetNullable() = 0;
    //! The role text of the property (what kind of value it is to the host).
    virtual const I18NString& GetRole() = 0;
    //! Whether metadata answers show the property.
    virtual int GetVisible() = 0;
    //! Whether the property is shown among its dimension's properties.
    virtual int GetVisibleDimensionProperty();
    //! Whether the property may be applied to element `a` (dimension check) and level `b`.
    virtual int CheckConstraints(BRNSmartPointer<OVRAElement> a, BRNSmartPointer<OVRAElement> b);

    // --- typed views: each kind answers itself in its own view, the rest are internal errors
    virtual OVRADefaultProperty* DefaultPropertyPtr();
    virtual OVRADimensionProperty* DimensionPropertyPtr();
    virtual OVRALevelProperty* LevelPropertyPtr();

    //! Reads the property that Encode wrote at `position` of the query's program and moves
    //! `position` past its words; null for a marker that names no kind. A dimension or
    //! level property that the words name but the dimension lacks is the internal error.
    static OVRAProperty* DecodeProperty(OVRAQuery* query, uint64_t& position);
};

//! A built-in default property, answered by every member; looked up by its identifier.
class OVRADefaultProperty : public OVRAProperty {
public:
    //! `name` must outlive the property (a string-table text); `role` may be null (no role).
    OVRADefaultProperty(const I18NString& name, const I18NString* role, BRNDBDatatype identifier,
                        BRNDBDatatype baseType, unsigned nullable, int byName = 0);
    //! The name is kept by reference, so it may not be a temporary.
    OVRADefaultProperty(I18NString&& name, const I18NString* role, BRNDBDatatype identifier,
                        BRNDBDatatype baseType, unsigned nullable, int byName = 0) = delete;
    ~OVRADefaultProperty() override;

    void GetName(BRNSmartPointer<OVRALevel> level, I18NString& out) override;
    //! The property's identifier (not a data type).
    BRNDBDatatype GetDataType() override;
    BRNDBDatatype GetBaseType() override;
    //! Always the empty text: default properties have no format.
    void GetFormat(BRNSmartPointer<OVRAMember> member, I18NString& out) override;
    //! The name: default properties are not qualified by a dimension.
    void GetUniqueName(I18NString& out) override;
    void Encode(OVRAQuery* query) override;
    BRNSmartPointer<OVRAResult> Evaluate(BRNSmartPointer<OVRAMember> member) override;
    //! Empty: a default property applies to every dimension.
    BRNSmartPointer<OVRADimension> Dimension() override;
    int GetNullable() override;
    //! The role text; the empty text when the property has none.
    const I18NString& GetRole() override;
    int GetVisible() override;
    OVRADefaultProperty* DefaultPropertyPtr() override;

    //! Whether the property is evaluated and encoded by its name rather than its identifier.
    int IsByName() const { return m_byName; }

private:
    const I18NString& m_name;
    const I18NString* m_role;
    BRNDBDatatype m_identifier;
    BRNDBDatatype m_baseType;
    unsigned m_nullable;
    int m_byName;
};
