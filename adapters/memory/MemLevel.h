// MemLevel: a level of an in-memory hierarchy. The toolkit's level keeps the ordinal, the
// interned name and the date kind, and lists the level's members; the adapter adds the
// texts and counts only it knows, and the properties its members carry.
#pragma once

#include <vector>

#include "core/I18NString.h"
#include "foundation/OVRALevel.h"

class MemHierarchy;
class OVRALevelProperty;

//! A level of a MemHierarchy.
class MemLevel : public OVRALevel {
public:
    //! The level of `ordinal` named `name` with date kind `kind`, known as `uniqueName`.
    MemLevel(MemHierarchy* hierarchy, unsigned ordinal, const I18NString& name, const I18NString& uniqueName,
             dateLevel_e kind);

    //! Writes "L[<dimension index>.<hierarchy index> <ordinal>]".
    char* Dump(char* buffer) override;
    //! The number of members on the level.
    unsigned GetCardinality() override;
    //! Writes the unique name: the hierarchy's and the bracketed name; 1.
    int GetUniqueName(I18NString& out) override;
    //! Writes the name; 1.
    int GetCaption(OVRAString& out) override;
    //! 0: no description.
    int GetDescription(OVRAString& out) override;
    //! Appends the level's properties, or only `property` when given and the level has it.
    void GetPropertyList(std::vector<OVRAProperty*>& properties, OVRAProperty* property) override;

    //! Counts one more member on the level.
    void CountMember() { ++m_memberCount; }
    //! The level's properties (each owned by its dimension property).
    std::vector<OVRALevelProperty*>& Properties() { return m_properties; }

    //! Whether metadata answers leave the object out unless asked for hidden objects.
    int IsHidden() override { return m_hidden; }
    //! Hides the object from metadata answers (it stays in every query).
    void SetHidden(int hidden) { m_hidden = hidden; }

private:
    int m_hidden = 0;
    I18NString m_uniqueName;
    std::vector<OVRALevelProperty*> m_properties;
    unsigned m_memberCount = 0;
};
