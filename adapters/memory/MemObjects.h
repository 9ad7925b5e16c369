// The objects the in-memory adapter supplies whole, each answering from the fields it was
// declared with: the connection's variables, and the named sets, macros, units and unit
// conversions of a cube. The connection owns its variables and a cube its units and
// conversions (MemConnection, MemCube); named sets and macros go into the cube's own lists,
// which the cube deletes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/BRNDBDatatype.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "foundation/OVRAConversion.h"
#include "foundation/OVRAMacro.h"
#include "foundation/OVRANamedSet.h"
#include "foundation/OVRAUnit.h"
#include "foundation/OVRAVariable.h"
#include "memory/MemValue.h"
#include "tuples/OVRASet.h"

class OVRAConnection;

//! What a variable is declared with; the codes are the toolkit's (type 0 to 3, data type
//! 0 to 3, kind 0 to 2, flag 0 or 1).
struct MemVariableFields {
    I18NString name, caption, textA, textB;
    int32_t type = 0, dataType = 0, kind = 0, flag = 0;
    I18NString textC, textE, textF;
};

//! A variable held in memory.
class MemVariable : public OVRAVariable {
public:
    explicit MemVariable(MemVariableFields fields) : m_fields(std::move(fields)) {}
    const I18NString& GetName() override { return m_fields.name; }
    const I18NString& GetCaption() override { return m_fields.caption; }
    const I18NString& GetTextA() override { return m_fields.textA; }
    const I18NString& GetTextB() override { return m_fields.textB; }
    int32_t GetType() override { return m_fields.type; }
    int32_t GetDataType() override { return m_fields.dataType; }
    int32_t GetKind() override { return m_fields.kind; }
    int32_t GetFlag() override { return m_fields.flag; }
    I18NString GetTextC() override { return m_fields.textC; }
    I18NString GetTextE() override { return m_fields.textE; }
    I18NString GetTextF() override { return m_fields.textF; }

private:
    MemVariableFields m_fields;
};

//! A named set held in memory: its texts and the hierarchy of its members.
class MemNamedSet : public OVRANamedSet {
public:
    MemNamedSet(const I18NString& name, const I18NString& caption, const I18NString& text, OVRAHierarchy* hierarchy,
                std::vector<BRNSmartPointer<OVRAMember>> members = {})
        : m_name(name), m_caption(caption), m_text(text), m_hierarchy(hierarchy), m_members(std::move(members)) {}
    const I18NString& GetName() override { return m_name; }
    void GetCaption(I18NString& out) override { out = m_caption; }
    void GetText(I18NString& out) override { out = m_text; }
    BRNSmartPointer<OVRAHierarchy> GetHierarchy() override { return m_hierarchy; }
    BRNSmartPointer<OVRADimension> GetDimension() override { return m_hierarchy->Dimension(); }
    BRNSmartPointer<OVRASet> GetSet() override { return m_set; }
    void SetSet(BRNSmartPointer<OVRASet> set) override { m_set = std::move(set); }
    void GetMembers(std::vector<BRNSmartPointer<OVRAMember>>& members) override {
        members.insert(members.end(), m_members.begin(), m_members.end());
    }

private:
    I18NString m_name, m_caption, m_text;
    OVRAHierarchy* m_hierarchy;  //!< held by its dimension, which the cube holds
    std::vector<BRNSmartPointer<OVRAMember>> m_members;
    BRNSmartPointer<OVRASet> m_set;  //!< the set the toolkit built of the members
};

//! A macro held in memory: a number or a text under a name.
class MemMacro : public OVRAMacro {
public:
    MemMacro(OVRAConnection* connection, const I18NString& name, BRNDBDatatype type, const MemValue& value)
        : m_connection(connection), m_name(name), m_type(type), m_value(value) {}
    const I18NString& GetName() override { return m_name; }
    BRNDBDatatype GetDataType() override { return m_type; }
    //! A new result of the connection holding the value.
    void GetValue(BRNSmartPointer<OVRAResult>& out) override;

private:
    OVRAConnection* m_connection;
    I18NString m_name;
    BRNDBDatatype m_type;
    MemValue m_value;
};

//! What a unit of measure is declared with.
struct MemUnitFields {
    I18NString name, caption, unitText, description;
};

//! A unit of measure held in memory.
class MemUnit : public OVRAUnit {
public:
    explicit MemUnit(MemUnitFields fields) : m_fields(std::move(fields)) {}
    void GetName(I18NString& out) override { out = m_fields.name; }
    void GetCaption(OVRAString& out) override;
    const I18NString& GetUnitText() override { return m_fields.unitText; }
    void GetDescription(OVRAString& out) override;
    //! The name the cube's unit filter compares exactly.
    const I18NString& Name() const { return m_fields.name; }

private:
    MemUnitFields m_fields;
};

//! What a unit conversion is declared with.
struct MemConversionFields {
    I18NString name, caption, description, source, target, textA, textB;
    int32_t flag = 0;
};

//! A unit conversion held in memory.
class MemConversion : public OVRAConversion {
public:
    explicit MemConversion(MemConversionFields fields) : m_fields(std::move(fields)) {}
    I18NString GetName() override { return m_fields.name; }
    void GetCaption(OVRAString& out) override;
    void GetDescription(OVRAString& out) override;
    I18NString GetSource() override { return m_fields.source; }
    I18NString GetTarget() override { return m_fields.target; }
    I18NString GetTextA() override { return m_fields.textA; }
    I18NString GetTextB() override { return m_fields.textB; }
    int32_t GetFlag() override { return m_fields.flag; }
    //! The declared fields, which the cube's conversion filter compares exactly.
    const MemConversionFields& Fields() const { return m_fields; }

private:
    MemConversionFields m_fields;
};
