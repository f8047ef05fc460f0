// A counted, zero-terminated heap text; used for error captions and fixed work buffers.
#pragma once

class qfCCharBuffer {
public:
    qfCCharBuffer() = default;
    explicit qfCCharBuffer(const char* text);
    explicit qfCCharBuffer(int length);
    ~qfCCharBuffer();
    qfCCharBuffer(const qfCCharBuffer& other);
    qfCCharBuffer& operator=(const qfCCharBuffer& other);

    void Reallocate(int newLength);   // contents unset but for the terminating zero
    const char* GetText() const { return text ? text : ""; }
    char* GetBuffer() { return text; }
    int GetLength() const { return length; }

private:
    void Assign(const char* source, int sourceLength);

    int length = 0;
    char* text = nullptr;
};
