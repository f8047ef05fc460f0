// Counted character buffer.
#include "char_buffer.h"
#include <cstring>

// Owns one heap block that Reallocate frees and replaces; the text constructor, copying and
// assignment reach it through Assign, which allocates before it copies.
qfCCharBuffer::qfCCharBuffer(const char* source)
{
    if (source)
        Assign(source, static_cast<int>(strlen(source)));
}

qfCCharBuffer::qfCCharBuffer(int newLength)
{
    Reallocate(newLength);
}

qfCCharBuffer::~qfCCharBuffer()
{
    delete[] text;
}

qfCCharBuffer::qfCCharBuffer(const qfCCharBuffer& other)
{
    Assign(other.text, other.length);
}

qfCCharBuffer& qfCCharBuffer::operator=(const qfCCharBuffer& other)
{
    // Assign frees the old block before reading its source, so self-assignment would copy from
    // freed memory.
    if (this != &other)
        Assign(other.text, other.length);
    return *this;
}

void qfCCharBuffer::Reallocate(int newLength)
{
    delete[] text;
    text = nullptr;
    length = newLength > 0 ? newLength : 0;
    // At zero length text stays null.
    if (length > 0) {
        text = new char[length + 1];
        text[length] = '\0';
    }
}

void qfCCharBuffer::Assign(const char* source, int sourceLength)
{
    Reallocate(sourceLength);
    if (text)
        memcpy(text, source, static_cast<size_t>(length));
}
