// MemDimension: a dimension of an in-memory cube. The toolkit's dimension keeps the
// hierarchies, the default hierarchy and the dimension properties; the adapter adds the
// texts only it knows: the unique name, caption and description, and the counts.
#pragma once

#include "core/I18NString.h"
#include "foundation/OVRADimension.h"

//! A dimension of a MemCube.
class MemDimension : public OVRADimension {
public:
    //! A dimension named `name` with its kind flags, known as `uniqueName`.
    MemDimension(OVRAConnection* connection, const I18NString& name, const I18NString& uniqueName, int isTime,
                 int isMeasure);

    //! Writes "D[<index>]".
    char* Dump(char* buffer) override;
    //! Writes the unique name: the bracketed name.
    void GetUniqueName(I18NString& out) override;
    //! Writes the name; 1.
    int GetCaption(OVRAString& out) override;
    //! 0: no description.
    int GetDescription(OVRAString& out) override;
    //! The number of members of all its hierarchies.
    unsigned GetCardinality() override;
    //! The bottom level of the default hierarchy; its null level when it has no levels;
    //! empty without a default hierarchy.
    BRNSmartPointer<OVRALevel> GetLowestLevel() override;

    //! Whether metadata answers leave the object out unless asked for hidden objects.
    int IsHidden() override { return m_hidden; }
    //! Hides the object from metadata answers (it stays in every query).
    void SetHidden(int hidden) { m_hidden = hidden; }

private:
    int m_hidden = 0;
    I18NString m_uniqueName;
};
