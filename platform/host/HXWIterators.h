// HXWIterators: the host framework's bases of a provider's edge and cell iterators. Each
// keeps the partial dataset it was made from (a plain pointer: the dataset outlives it)
// and turns each host call into the provider operation of the same name. The host keeps
// its own row copies, so the bases answer the row-copy operation themselves.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HXWRequestContext.h"
#include "host/IVKIterators.h"

class IVKPartialDataset;

//! What the host's bases of both iterators share: the partial dataset they walk and the
//! row operations of `Interface` (IVKEdgeIterator or IVKCellIterator).
template <class Interface>
class HXWRowIterator : public Interface, public HXWRequestContext {
public:
    //! An iterator over a part of `owner`.
    explicit HXWRowIterator(IVKPartialDataset* owner) : m_owner(owner) {}

    //! The partial dataset the iterator walks.
    IVKPartialDataset* GetOwner() const { return m_owner; }

    // --- host entry points; each calls the provider operation of the same name
    int32_t GetNumRows() final { return ProviderGetNumRows(); }
    int32_t GetRowNumber() final { return ProviderGetRowNumber(); }
    int Next() final { return ProviderNext(); }
    int Previous() final { return ProviderPrevious(); }
    int ToFirstRow() final { return ProviderToFirstRow(); }
    int ToLastRow() final { return ProviderToLastRow(); }
    IVKRowCopy* GetRowCopy() final { return ProviderGetRowCopy(); }
    void SetColumnProperties(const VKColumnValue::ColumnProperties& properties) final {
        ProviderSetColumnProperties(properties);
    }
    void GetColumn(int32_t index, VKColumnValue* record) final { ProviderGetColumn(index, record); }
    void GetAllColumns(std::vector<VKColumnValue*>& records) final { ProviderGetAllColumns(records); }

protected:
    virtual int32_t ProviderGetNumRows() = 0;
    virtual int32_t ProviderGetRowNumber() = 0;
    virtual int ProviderNext() = 0;
    virtual int ProviderPrevious() = 0;
    virtual int ProviderToFirstRow() = 0;
    virtual int ProviderToLastRow() = 0;
    virtual void ProviderSetColumnProperties(const VKColumnValue::ColumnProperties& properties) = 0;
    virtual void ProviderGetColumn(int32_t index, VKColumnValue* record) = 0;
    virtual void ProviderGetAllColumns(std::vector<VKColumnValue*>& records) = 0;
    //! The host keeps its own row copies: null.
    virtual IVKRowCopy* ProviderGetRowCopy() { return nullptr; }

private:
    IVKPartialDataset* m_owner;
};

//! The host's base of a provider's edge iterator.
class HXWEdgeIterator : public HXWRowIterator<IVKEdgeIterator> {
public:
    //! An iterator over an edge of `owner`.
    explicit HXWEdgeIterator(IVKPartialDataset* owner) : HXWRowIterator(owner) {}
    ~HXWEdgeIterator() override;

    // --- host entry points; each calls the provider operation of the same name
    int Goto(int32_t rowsetId, int32_t ordinal) final { return ProviderGoto(rowsetId, ordinal); }
    int Goto(const VKOrdinal& ordinal) final { return ProviderGoto(ordinal); }
    int32_t GetRowsetId() final { return ProviderGetRowsetId(); }
    int32_t GetDetailRowNumber() final { return ProviderGetDetailRowNumber(); }
    VKOrdinal GetOrdinal() final { return ProviderGetOrdinal(); }
    VKOrdinal GetAncestorOrdinal() final { return ProviderGetAncestorOrdinal(); }
    int32_t GetCellCoordinate() final { return ProviderGetCellCoordinate(); }

    // --- operations the host declares for edge iterators
    //! Writes into `out` the unique name of the current row's ancestor in rowset
    //! `rowsetId`; 1 when a name was written.
    virtual int GetAncestorUniqueName(int32_t rowsetId, I18NString& out) = 0;
    //! Keeps what the provider knows of the current row's ancestors for a later visit.
    virtual void CachePosition() = 0;
    //! Forgets what CachePosition kept for the row at `ordinal`.
    virtual void UncachePosition(const VKOrdinal& ordinal) = 0;

protected:
    virtual int32_t ProviderGetRowsetId() = 0;
    virtual int32_t ProviderGetDetailRowNumber() = 0;
    virtual VKOrdinal ProviderGetOrdinal() = 0;
    virtual VKOrdinal ProviderGetAncestorOrdinal() = 0;
    virtual int32_t ProviderGetCellCoordinate() = 0;
    virtual int ProviderGoto(int32_t rowsetId, int32_t ordinal) = 0;
    virtual int ProviderGoto(const VKOrdinal& ordinal) = 0;
};

//! The host's base of a provider's cell iterator.
class HXWCellIterator : public HXWRowIterator<IVKCellIterator> {
public:
    //! An iterator over the cells of `owner`.
    explicit HXWCellIterator(IVKPartialDataset* owner) : HXWRowIterator(owner) {}
    ~HXWCellIterator() override;

    // --- host entry points; each calls the provider operation of the same name
    int Goto(const int32_t* coordinates) final { return ProviderGoto(coordinates); }
    int Goto(int32_t number) final { return ProviderGoto(number); }
    int32_t GetEdgeCoordinate(const I18NString& name) final { return ProviderGetEdgeCoordinate(name); }
    int32_t GetEdgeCoordinate(int32_t index) final { return ProviderGetEdgeCoordinate(index); }

protected:
    virtual int ProviderGoto(const int32_t* coordinates) = 0;
    virtual int ProviderGoto(int32_t number) = 0;
    virtual int32_t ProviderGetEdgeCoordinate(const I18NString& name) = 0;
    virtual int32_t ProviderGetEdgeCoordinate(int32_t index) = 0;
};
