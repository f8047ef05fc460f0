// Owner of one GDI object (pen, brush, palette, font): deletes it when replaced or destroyed.
#pragma once
#include <windows.h>

class GdiObjectHandle {
public:
    GdiObjectHandle() = default;
    explicit GdiObjectHandle(HGDIOBJ object) : handle(object) {}
    ~GdiObjectHandle() { Delete(); }
    GdiObjectHandle(const GdiObjectHandle&) = delete;
    GdiObjectHandle& operator=(const GdiObjectHandle&) = delete;

    void Delete()
    {
        if (handle) {
            DeleteObject(handle);
            handle = nullptr;
        }
    }

    HGDIOBJ handle = nullptr;
};
