// OVRAAliasTable: where the toolkit asks for the captions of cube objects (dimensions,
// hierarchies, members, measures and properties) in the run locale, and for the other
// captions a request asked for. A data source may keep several sets of captions, one per
// language or naming scheme; the table here keeps none: it answers each object's own
// caption and reports no other captions. An adapter with alias data derives from it and
// replaces what it needs.
//
// The connection makes one for every query and metadata query (ProviderNewAliasTable),
// which owns it. The table keeps a plain pointer to the connection, which outlives it.
#pragma once

#include <map>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "dom/BRNIDOM.h"

class OVRAConnection;
class OVRADimension;
class OVRAHierarchy;
class OVRALevel;
class OVRAMeasure;
class OVRAMember;
class OVRAProperty;
class OVRAString;

//! The captions of a data source's objects, by run locale and naming scheme.
class OVRAAliasTable {
public:
    //! A table of `connection`, which must outlive it.
    explicit OVRAAliasTable(OVRAConnection* connection);
    OVRAAliasTable(const OVRAAliasTable&) = delete;
    OVRAAliasTable& operator=(const OVRAAliasTable&) = delete;
    virtual ~OVRAAliasTable();

    //! Reads the alias data a request carries; the default table keeps nothing.
    virtual void BuildTable(const BRNIDOM_Node& request);

    // --- the caption in the run locale: each object's own by default ---------------------
    //! The property's name for `level`; a null property is the internal error.
    virtual void GetRunLocaleCaption(OVRAProperty* property, BRNSmartPointer<OVRALevel> level, OVRAString& out);
    //! The member's caption.
    virtual void GetRunLocaleCaption(BRNSmartPointer<OVRAMember> member, OVRAString& out);
    //! The measure's caption; a null measure is the internal error.
    virtual void GetRunLocaleCaption(OVRAMeasure* const measure, OVRAString& out);
    //! The hierarchy's caption.
    virtual void GetRunLocaleCaption(BRNSmartPointer<OVRAHierarchy> hierarchy, OVRAString& out);
    //! The dimension's caption.
    virtual void GetRunLocaleCaption(BRNSmartPointer<OVRADimension> dimension, OVRAString& out);

    // --- the other captions: a map from a caption set's name to the object's caption in it --
    //! Empties `captions` in the default table.
    virtual void GetRequestedCaptions(const OVRAProperty* property, std::map<I18NString, I18NString>& captions);
    //! Empties `captions` in the default table.
    virtual void GetRequestedCaptions(BRNSmartPointer<OVRAMember> member, std::map<I18NString, I18NString>& captions);
    //! Empties `captions` in the default table.
    virtual void GetRequestedCaptions(OVRAMeasure* const measure, std::map<I18NString, I18NString>& captions);
    //! Empties `captions` in the default table.
    virtual void GetRequestedCaptions(BRNSmartPointer<OVRAHierarchy> hierarchy,
                                      std::map<I18NString, I18NString>& captions);
    //! Empties `captions` in the default table.
    virtual void GetRequestedCaptions(BRNSmartPointer<OVRADimension> dimension,
                                      std::map<I18NString, I18NString>& captions);
    //! The names of the caption sets; empties `names` in the default table.
    virtual void GetNameMetadata(std::vector<I18NString>& names);
    //! The name of the caption set in use; the empty text in the default table.
    virtual I18NString GetCurrentAliasTableName();
    //! Non-zero when there are captions beside the run locale's; a table that answers so
    //! fills GetRequestedCaptions and GetNameMetadata. 0 in the default table.
    virtual int HasOtherCaptions();

    //! The connection the table was made on.
    OVRAConnection* Connection() const { return m_connection; }

private:
    I18NString m_name;
    OVRAConnection* m_connection;
};
