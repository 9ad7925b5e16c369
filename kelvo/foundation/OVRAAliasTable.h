// OVRAAliasTable: where the toolkit asks for the captions of cube objects in the run
// locale. The connection makes one for every query and metadata query; an adapter with
// alias data derives from it. For now it holds only its link to the connection.
#pragma once

class OVRAConnection;

//! The captions of a data source's objects, by run locale and naming scheme.
class OVRAAliasTable {
public:
    //! A table of `connection`, which must outlive it.
    explicit OVRAAliasTable(OVRAConnection* connection) : m_connection(connection) {}
    OVRAAliasTable(const OVRAAliasTable&) = delete;
    OVRAAliasTable& operator=(const OVRAAliasTable&) = delete;
    virtual ~OVRAAliasTable() { m_connection = nullptr; }

    //! The connection the table was made on.
    OVRAConnection* Connection() const { return m_connection; }

private:
    OVRAConnection* m_connection;
};
