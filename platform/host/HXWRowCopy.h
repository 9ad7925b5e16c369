// HXWRowCopy: the host framework's base of a provider's row copy, a detached copy of one
// iterator row. It keeps the master dataset the row belongs to and the row's rowset id and
// row number (-1 for a copy the provider makes: the host fills its own copies), and turns
// each host call into the provider operation of the same name.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HXWRequestContext.h"
#include "host/IVKRowCopy.h"

class IVKMasterDataset;

//! The host's base of a provider's row copy.
class HXWRowCopy : public IVKRowCopy, public HXWRequestContext {
public:
    //! A row copy of `owner`'s result.
    explicit HXWRowCopy(IVKMasterDataset* owner) : m_owner(owner) {}
    ~HXWRowCopy() override;

    //! The master dataset the row belongs to.
    IVKMasterDataset* GetOwner() const { return m_owner; }

    // --- host entry points; each calls the provider operation of the same name
    int32_t GetRowsetId() final { return ProviderGetRowsetId(); }
    int32_t GetRowNumber() final { return ProviderGetRowNumber(); }
    int32_t GetEdgeCoordinate(const I18NString& name) final { return ProviderGetEdgeCoordinate(name); }
    int32_t GetEdgeCoordinate(int32_t index) final { return ProviderGetEdgeCoordinate(index); }
    void SetColumnProperties(const VKColumnValue::ColumnProperties& properties) final {
        ProviderSetColumnProperties(properties);
    }
    void GetColumn(int32_t index, VKColumnValue* record) final { ProviderGetColumn(index, record); }
    void GetAllColumns(std::vector<VKColumnValue*>& records) final { ProviderGetAllColumns(records); }

protected:
    virtual int32_t ProviderGetRowsetId() = 0;
    virtual int32_t ProviderGetRowNumber() = 0;
    virtual int32_t ProviderGetEdgeCoordinate(const I18NString& name) = 0;
    virtual int32_t ProviderGetEdgeCoordinate(int32_t index) = 0;
    virtual void ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) = 0;
    virtual void ProviderGetColumn(int32_t index, VKColumnValue* record) = 0;
    virtual void ProviderGetAllColumns(std::vector<VKColumnValue*>& records) = 0;
    //! Further operations the host declares for row copies; their use is the host's.
    virtual int ProviderHostOperationA() = 0;
    virtual int ProviderHostOperationB() = 0;
    virtual int ProviderHostOperationC() = 0;
    virtual int ProviderHostOperationD() = 0;
    virtual int ProviderHostOperationE() = 0;

    //! The rowset id and row number the base keeps.
    int32_t KeptRowsetId() const { return m_rowsetId; }
    int32_t KeptRowNumber() const { return m_rowNumber; }

private:
    IVKMasterDataset* m_owner;
    int32_t m_rowsetId = -1;
    int32_t m_rowNumber = -1;
};
