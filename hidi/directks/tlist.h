#pragma once

#include <cstdint>
#include <new>

/** A doubly linked list of item pointers. The list owns its nodes, never its items: whoever
    fills a list decides who deletes what it points to. */
template <class T>
class TList
{
public:
    struct TListNode
    {
        TListNode* pNext;
        TListNode* pPrev;
        T* pData;
    };

    TList() = default;

    /** A list is emptied before it goes; any nodes left are freed here, their items are not. */
    ~TList()
    {
        while (m_pHead != nullptr)
            RemoveNode (m_pHead);
    }

    TList (const TList&) = delete;
    TList& operator= (const TList&) = delete;

    /** Appends `item`; returns its node, or null when no node could be allocated. */
    TListNode* AddTail (T* item)
    {
        auto* node = new (std::nothrow) TListNode{ nullptr, m_pTail, item };
        if (node == nullptr)
            return nullptr;

        if (m_pTail != nullptr)
            m_pTail->pNext = node;
        else
            m_pHead = node;

        m_pTail = node;
        ++m_lCount;
        return node;
    }

    /** Unlinks and frees `node` (which must belong to this list); its item is left alone. */
    void RemoveNode (TListNode* node)
    {
        if (node == nullptr)
            return;

        if (node->pPrev != nullptr)
            node->pPrev->pNext = node->pNext;
        else
            m_pHead = node->pNext;

        if (node->pNext != nullptr)
            node->pNext->pPrev = node->pPrev;
        else
            m_pTail = node->pPrev;

        delete node;
        if (m_lCount > 0)
            --m_lCount;
    }

    /** Unlinks the first node and returns its item, or null when the list is empty. */
    T* RemoveHead()
    {
        if (m_pHead == nullptr)
            return nullptr;

        T* item = m_pHead->pData;
        RemoveNode (m_pHead);
        return item;
    }

    TListNode* GetHead() const { return m_pHead; }
    TListNode* GetTail() const { return m_pTail; }
    std::int32_t GetCount() const { return m_lCount; }
    bool IsEmpty() const { return m_pHead == nullptr; }

private:
    TListNode* m_pHead = nullptr;
    TListNode* m_pTail = nullptr;
    std::int32_t m_lCount = 0;
};
