#pragma once

#include <QtGlobal>

// Bounds that keep a decoder safe on hostile input: nesting depth, and a budget of work
// (references followed, keys compared) and of memory (values kept, bytes copied), both a
// small multiple of the input's size, so no input can make a decoder run or grow without
// end. Well-formed archives stay far below them: a database of 20,000 documents uses about
// twice its size in bytes and a tenth of it in work.
namespace ArchiveLimits {

// Deeper nesting than this is refused by the writers as well, so everything we write reads back.
constexpr int MaxDepth = 256;

class Budget
{
public:
    explicit Budget(qsizetype inputSize)
        : m_work(32 * quint64(inputSize) + (quint64(1) << 24)), m_bytes(16 * quint64(inputSize) + (quint64(64) << 20))
    {}

    // False once either budget is used up; it stays used up.
    bool spend(quint64 work, quint64 bytes)
    {
        if (work > m_work || bytes > m_bytes) {
            m_work = 0;
            m_bytes = 0;
            return false;
        }
        m_work -= work;
        m_bytes -= bytes;
        return true;
    }

private:
    quint64 m_work;
    quint64 m_bytes;
};

} // namespace ArchiveLimits
