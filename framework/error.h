// The framework's failures: thrown as heap pointers, caught as qfCError*, shown, then deleted.
#pragma once
#include "char_buffer.h"
#include <windows.h>
#include <string>

class qfCError {
public:
    qfCError(int code, const qfCCharBuffer* caption);
    qfCError(int code, const char* caption);
    virtual ~qfCError() = default;

    // Shows the error in a box owned by owner (or by the main window); subclasses choose the text by code.
    virtual int Show(HWND owner, const char* text);
    // The text Show would display (the passed text for the base class).
    virtual std::string GetMessageText(const char* text) const;

    int GetCode() const { return code; }
    const std::string& GetCaption() const { return caption; }

protected:
    int ShowText(HWND owner, const std::string& text);

private:
    std::string caption;
    int code;
};

// Declares a framework error whose text is chosen by its code.
#define QF_DECLARE_ERROR(name)                                                \
    class name : public qfCError {                                            \
    public:                                                                   \
        using qfCError::qfCError;                                             \
        std::string GetMessageText(const char* text) const override;          \
    }

QF_DECLARE_ERROR(qfCFileError);
QF_DECLARE_ERROR(qfCBitmapError);
QF_DECLARE_ERROR(qfCDirectDrawError);
QF_DECLARE_ERROR(qfCDirectSoundError);
QF_DECLARE_ERROR(qfCMCIError);
QF_DECLARE_ERROR(qfCDirectPlayError);

#undef QF_DECLARE_ERROR

// qfCFileError codes.
enum FileErrorCode { FE_OPEN = 0, FE_READ = 1, FE_WRITE = 2, FE_SEEK = 3, FE_CLOSE = 4, FE_SIZE = 5 };
