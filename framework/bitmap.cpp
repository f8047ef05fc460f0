// qfCBitmap: the BMP reader, transformed DIB creation, region loads and blits.
#include "bitmap.h"
#include "error.h"
#include "file.h"
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Blocks come from malloc and leave ReadDib and ReadDibImage as raw pointers to be released with
// free(), so the smart pointer must use free as well.
struct FreeBlock {
    void operator()(void* block) const { free(block); }
};
using DibBlock = std::unique_ptr<BITMAPINFO, FreeBlock>;

// Throws a heap-allocated error, which the catching code has to delete.
[[noreturn]] void ThrowBitmapError()
{
    throw new qfCBitmapError(0, static_cast<const char*>(nullptr));
}

// Where the reader takes its bytes from: a file, or a BMP image in memory.
class DibSource {
public:
    virtual ~DibSource() = default;
    virtual unsigned Read(void* buffer, unsigned count) = 0;
    virtual long Tell() = 0;
    virtual void SeekTo(long position) = 0;
    virtual long Size() = 0;
};

// Keeps only a reference, so the file must outlive the source. Positions are absolute in the file,
// which need not begin with the bitmap.
class FileDibSource : public DibSource {
public:
    explicit FileDibSource(qfCFile& file) : file(file) {}
    unsigned Read(void* buffer, unsigned count) override { return file.Read(buffer, count); }
    long Tell() override { return file.Seek(0, FILE_CURRENT); }
    void SeekTo(long position) override { file.Seek(position, FILE_BEGIN); }
    long Size() override { return static_cast<long>(file.GetSize()); }

private:
    qfCFile& file;
};

class MemoryDibSource : public DibSource {
public:
    // Positions are longs, so a longer image is cut to LONG_MAX bytes. The bytes are not copied
    // and must stay valid while the source is read.
    MemoryDibSource(const void* image, std::size_t length)
        : bytes(static_cast<const BYTE*>(image)), length(length > LONG_MAX ? LONG_MAX : static_cast<long>(length))
    {
    }
    unsigned Read(void* buffer, unsigned count) override
    {
        // Position stays between 0 and length, so this is never negative; at the end the read
        // comes up short, as a file's would.
        long available = length - position;
        unsigned done = static_cast<long>(count) > available ? static_cast<unsigned>(available) : count;
        memcpy(buffer, bytes + position, done);
        position += static_cast<long>(done);
        return done;
    }
    long Tell() override { return position; }
    void SeekTo(long target) override { position = target < 0 ? 0 : target > length ? length : target; }
    long Size() override { return length; }

private:
    const BYTE* bytes;
    long length;
    long position = 0;
};

bool IsSupportedBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// True when [position, position + count) lies inside the source.
bool FitsInSource(DibSource& source, int64_t position, int64_t count)
{
    // The sum is formed in 64 bits, so an offset taken from a header cannot wrap around and appear
    // to fit.
    return position >= 0 && count >= 0 && position + count <= source.Size();
}

// Reads one DIB. honourFileHeader: the file header's "BM" and pixel offset are used (files);
// otherwise the 14 bytes are skipped and the rows follow the colour table (images in memory).
DibBlock ParseDib(DibSource& source, bool honourFileHeader)
{
    // The pixel offset counts from the start of the bitmap, which may lie in the middle of a
    // larger file.
    const long start = source.Tell();
    BITMAPFILEHEADER fileHeader{};
    if (source.Read(&fileHeader, sizeof fileHeader) < sizeof fileHeader)
        ThrowBitmapError();
    int64_t pixelOffset = 0;
    if (honourFileHeader) {
        // 0x4D42 is "BM" read as a little-endian word. Without it the data is taken as a bare DIB:
        // the source goes back to the start, and a pixel offset of 0 means the rows follow the
        // colour table.
        if (fileHeader.bfType == 0x4D42)
            pixelOffset = fileHeader.bfOffBits;
        else
            source.SeekTo(start);
    }

    BITMAPINFOHEADER header{};
    // Always reads 40 bytes, even when the header turns out to be the 12-byte core one; the
    // surplus is given back below.
    if (source.Read(&header, sizeof header) < sizeof header)
        ThrowBitmapError();
    const bool core = header.biSize == sizeof(BITMAPCOREHEADER);
    if (core) {
        BITMAPCOREHEADER coreHeader;
        memcpy(&coreHeader, &header, sizeof coreHeader);
        // Clearing the header also sets the compression to BI_RGB and the colour count to 0,
        // fields the core header lacks.
        header = BITMAPINFOHEADER{};
        header.biSize = sizeof header;
        header.biWidth = coreHeader.bcWidth;
        header.biHeight = coreHeader.bcHeight;
        header.biPlanes = coreHeader.bcPlanes;
        header.biBitCount = coreHeader.bcBitCount;
        // Steps back 40 - 12 = 28 bytes, to the first entry of the colour table.
        source.SeekTo(source.Tell() - static_cast<long>(sizeof(BITMAPINFOHEADER) - sizeof(BITMAPCOREHEADER)));
    } else if (header.biSize == sizeof(BITMAPV4HEADER) || header.biSize == sizeof(BITMAPV5HEADER)) {
        // What image editors write: the info header is its first 40 bytes, the colour table
        // follows the whole header.
        const int64_t tableStart = static_cast<int64_t>(source.Tell()) + header.biSize - sizeof header;
        // A count of 0 checks only that the position itself lies within the source. A 108-byte V4
        // header puts the table 68 bytes further on.
        if (!FitsInSource(source, tableStart, 0))
            ThrowBitmapError();
        source.SeekTo(static_cast<long>(tableStart));
        // The block built below has its table right behind 40 bytes, and GDI locates the table by
        // this size.
        header.biSize = sizeof header;
    } else if (header.biSize != sizeof(BITMAPINFOHEADER)) {
        // An unknown header size is not an error: CreateFromBitmapInfo turns the null block into a
        // null bitmap.
        return nullptr;
    }

    // Only sane headers: the sizes below bound every allocation and read.
    const int bits = header.biBitCount;
    if (!IsSupportedBitCount(bits))
        ThrowBitmapError();
    // Other compressions would make GDI read masks or packed data beyond what is checked here.
    if (header.biCompression != BI_RGB)
        ThrowBitmapError();
    // A negative height marks rows stored top to bottom. It is widened before negation because the
    // smallest int has no positive counterpart.
    const int64_t rows = header.biHeight < 0 ? -static_cast<int64_t>(header.biHeight) : header.biHeight;
    if (header.biWidth <= 0 || header.biWidth > DIB_MAX_SIDE || rows == 0 || rows > DIB_MAX_SIDE)
        ThrowBitmapError();
    // Formats above 8 bits may carry an optional table too, of up to 256 entries; 4 bits allow 16.
    const int64_t maxEntries = bits >= 8 ? 256 : (1 << bits);
    if (header.biClrUsed > static_cast<DWORD>(maxEntries))
        ThrowBitmapError();

    const int64_t imageSize = static_cast<int64_t>(DibStride(bits, header.biWidth)) * rows;
    // The file's own value is replaced, so header and buffer agree. The side limit keeps this
    // within a DWORD: 32767 rows of 131068 bytes make 4294705156.
    header.biSizeImage = static_cast<DWORD>(imageSize);
    // With the count at 0 the bit depth decides: 8 bits give 256 entries, 24 bits none.
    if (header.biClrUsed == 0)
        header.biClrUsed = static_cast<DWORD>(DibColorCount(&header));
    const int64_t entries = header.biClrUsed;
    // Core tables store three bytes per colour in the source, but the block always holds four.
    const int64_t entryBytes = core ? 3 : 4;
    if (!FitsInSource(source, source.Tell(), entries * entryBytes))
        ThrowBitmapError();

    const size_t tableBytes = static_cast<size_t>(entries) * sizeof(RGBQUAD);
    // One allocation holds header, table and rows back to back, the layout CreateFromBitmapInfo
    // relies on to find the rows.
    DibBlock block(static_cast<BITMAPINFO*>(malloc(sizeof header + tableBytes + static_cast<size_t>(imageSize))));
    if (!block)
        ThrowBitmapError();
    memcpy(block.get(), &header, sizeof header);
    BYTE* table = reinterpret_cast<BYTE*>(block.get()) + sizeof header;
    if (core) {
        // Widens each triple to a quad with a zero reserved byte; the range check above has
        // already covered these reads.
        for (int64_t i = 0; i < entries; ++i) {
            RGBTRIPLE triple;
            source.Read(&triple, sizeof triple);
            RGBQUAD quad{triple.rgbtBlue, triple.rgbtGreen, triple.rgbtRed, 0};
            memcpy(table + i * sizeof quad, &quad, sizeof quad);
        }
    } else if (tableBytes) {
        source.Read(table, static_cast<unsigned>(tableBytes));
    }

    // An offset given by the file header wins over the current position, since there may be a gap
    // between table and rows.
    if (pixelOffset != 0) {
        if (!FitsInSource(source, start + pixelOffset, imageSize))
            ThrowBitmapError();
        source.SeekTo(static_cast<long>(start + pixelOffset));
    } else if (!FitsInSource(source, source.Tell(), imageSize)) {
        ThrowBitmapError();
    }
    // The rows go directly behind the table; a short read rejects the picture rather than leaving
    // part of the block uninitialised.
    if (source.Read(table + tableBytes, static_cast<unsigned>(imageSize)) != static_cast<unsigned>(imageSize))
        ThrowBitmapError();
    return block;
}

// Handles 1 and 4 bits only. The leftmost pixel sits in the highest bits: at 1 bit, pixel 10 is
// bit 5 of byte 1; at 4 bits, pixel 3 is the low half of byte 1.
unsigned GetPixelBits(const BYTE* row, int index, int bits)
{
    if (bits == 1)
        return (row[index >> 3] >> (7 - (index & 7))) & 1u;
    const BYTE b = row[index >> 1];
    return index & 1 ? b & 0x0Fu : b >> 4;
}

// Counterpart of GetPixelBits that leaves the neighbouring pixels in the byte alone. At 4 bits the
// value must be at most 15, as it is not masked.
void SetPixelBits(BYTE* row, int index, int bits, unsigned value)
{
    if (bits == 1) {
        const BYTE mask = static_cast<BYTE>(0x80u >> (index & 7));
        row[index >> 3] = static_cast<BYTE>(value ? row[index >> 3] | mask : row[index >> 3] & ~mask);
        return;
    }
    BYTE& b = row[index >> 1];
    b = index & 1 ? static_cast<BYTE>((b & 0xF0) | value) : static_cast<BYTE>((b & 0x0F) | value << 4);
}

// Copies the rows with the flags' transformations into a buffer of the image size.
void TransformRows(const BITMAPINFOHEADER& header, const BYTE* rowsIn, BYTE* rowsOut, int flags)
{
    const int bits = header.biBitCount;
    const int width = header.biWidth;
    const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const int stride = DibStride(bits, width);
    for (int destination = 0; destination < rows; ++destination) {
        // Flipping takes the rows from the other end: of 10 rows, row 0 comes from row 9.
        const int from = flags & BT_FLIP ? rows - 1 - destination : destination;
        const BYTE* in = rowsIn + static_cast<size_t>(from) * stride;
        BYTE* out = rowsOut + static_cast<size_t>(destination) * stride;
        // The whole row is copied even when it is mirrored next, so the padding bytes at its end
        // are filled too.
        memcpy(out, in, static_cast<size_t>(stride));
        if (!(flags & BT_MIRROR))
            continue;
        // Below 8 bits several pixels share a byte, so they are moved one by one; wider pixels are
        // copied as whole bytes.
        if (bits < 8) {
            for (int i = 0; i < width; ++i)
                SetPixelBits(out, i, bits, GetPixelBits(in, width - 1 - i, bits));
        } else {
            const int unit = bits / 8;
            for (int i = 0; i < width; ++i)
                memcpy(out + i * unit, in + (width - 1 - i) * unit, static_cast<size_t>(unit));
        }
    }
}

} // namespace

int DibStride(int bitCount, int width)
{
    // Rounds the bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, 16 bytes. The product is formed in 64 bits so that a wide row cannot overflow it.
    return static_cast<int>(((static_cast<int64_t>(bitCount) * width + 31) / 32) * 4);
}

int DibColorCount(const BITMAPINFOHEADER* header)
{
    // A core header has no biClrUsed field, so the size is tested before that field is read.
    if (header->biSize != sizeof(BITMAPCOREHEADER) && header->biClrUsed != 0)
        return static_cast<int>(header->biClrUsed);
    switch (header->biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

qfCBitmap::qfCBitmap(const qfCDC& dc, int width, int height)
{
    CreateCompatible(dc.GetHandle(), width, height);
}

// Does nothing here; a derived class can override it to change the header or colours before GDI
// sees them.
void qfCBitmap::HookBeforeCreate1(BITMAPINFO*)
{
}

void qfCBitmap::HookBeforeCreate2(BITMAPINFO*)
{
}

void qfCBitmap::CreateCompatible(HDC dc, int width, int height)
{
    // The old bitmap is gone before the new one is made, so after a failure the object is empty.
    bitmap.Delete();
    bitmap.handle = CreateCompatibleBitmap(dc, width, height);
}

SIZE qfCBitmap::GetSize() const
{
    // Starts zeroed, so an object without a bitmap reports 0 by 0.
    BITMAP info{};
    GetObjectA(bitmap.handle, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

BITMAPINFO* qfCBitmap::ReadDib(qfCFile& file)
{
    FileDibSource source(file);
    // Release passes ownership of the block to the caller; on a throw nothing is left to free.
    return ParseDib(source, true).release();
}

BITMAPINFO* qfCBitmap::ReadDibImage(const void* image, std::size_t length)
{
    MemoryDibSource source(image, length);
    return ParseDib(source, false).release();
}

// The returned bitmap belongs to the caller. Both hooks see the info before GDI does, and a null
// info gives a null bitmap without calling them.
HBITMAP qfCBitmap::CreateFromBitmapInfo(BITMAPINFO* info, UINT usage, int flags, COLORREF, COLORREF, double)
{
    if (!info)
        return nullptr;
    BITMAPINFOHEADER& header = info->bmiHeader;
    const DWORD computedSize = static_cast<DWORD>(DibStride(header.biBitCount, header.biWidth)) *
                               static_cast<DWORD>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    if (header.biSizeImage == 0)
        header.biSizeImage = computedSize;
    // The rows start behind header and table: 40 + 256 * 4 = 1064 bytes in for a full 8-bit
    // palette. This is fixed before the hooks run, so they may recolour entries but not resize the
    // table.
    const BYTE* rows = reinterpret_cast<const BYTE*>(info) + header.biSize + DibColorCount(&header) * sizeof(RGBQUAD);

    qfCClientDC screen(nullptr);
    HookBeforeCreate1(info);
    HookBeforeCreate2(info);
    HBITMAP created = nullptr;
    if (flags == 0) {
        // Without flags the rows go to GDI straight from the block, saving a copy.
        created = CreateDIBitmap(screen.GetHandle(), &header, CBM_INIT, rows, info, usage);
    } else {
        // The source rows stay unchanged; GDI copies the pixels during creation, so the buffer can
        // go at the end of this scope.
        std::unique_ptr<BYTE[]> transformed(new BYTE[computedSize]);
        TransformRows(header, rows, transformed.get(), flags);
        created = CreateDIBitmap(screen.GetHandle(), &header, CBM_INIT, transformed.get(), info, usage);
    }
    if (!created)
        ThrowBitmapError();
    return created;
}

void qfCBitmap::LoadFromFile(const char* fileName, int flags)
{
    qfCFile file(fileName, FM_READ);
    DibBlock block(ReadDib(file));
    file.Close();
    // Deleted only after the file has been read, so a missing or malformed file leaves the
    // previous picture in place. If creation then fails, the object is empty.
    bitmap.Delete();
    bitmap.handle = CreateFromBitmapInfo(block.get(), DIB_RGB_COLORS, flags, QF_DEFAULT_KEY, QF_DEFAULT_KEY, 1.0);
}

void qfCBitmap::LoadFileRegion(const char* fileName, RECT source, int flags)
{
    qfCFile file(fileName, FM_READ);
    DibBlock block(ReadDib(file));
    file.Close();
    bitmap.Delete();
    // With an unsupported header size the object stays empty and no error is thrown.
    if (!block)
        return;
    qfCBitmap whole;
    // The whole picture is transformed first, and the region is then cut from the result.
    whole.bitmap.handle =
        whole.CreateFromBitmapInfo(block.get(), DIB_RGB_COLORS, flags, QF_DEFAULT_KEY, QF_DEFAULT_KEY, 1.0);

    const int regionWidth = source.right - source.left;
    // The height is taken as a distance, so a rectangle with top and bottom exchanged still gives
    // a positive size; the width has to be positive as it is.
    const int regionHeight = source.bottom > source.top ? source.bottom - source.top : source.top - source.bottom;
    if (regionWidth <= 0 || regionWidth > DIB_MAX_SIDE || regionHeight <= 0 || regionHeight > DIB_MAX_SIDE)
        ThrowBitmapError();
    // Made blank rather than initialised from the file block: a rectangle larger than the picture
    // must not read past the block; parts outside the picture stay black.
    {
        qfCClientDC screen(nullptr);
        bitmap.handle = CreateCompatibleBitmap(screen.GetHandle(), regionWidth, regionHeight);
    }
    if (!bitmap.handle)
        ThrowBitmapError();
    {
        qfCMemoryDC memory(nullptr);
        HGDIOBJ previous = SelectObject(memory.GetHandle(), bitmap.handle);
        PatBlt(memory.GetHandle(), 0, 0, regionWidth, regionHeight, BLACKNESS);
        // Has to be deselected here, because BlitFrom selects the same bitmap into another device
        // context and GDI allows only one at a time.
        SelectObject(memory.GetHandle(), previous);
    }

    const SIZE size = whole.GetSize();
    // Finds where the region lies after the transformation. In a picture 100 wide, mirroring turns
    // columns 10 to 30 into 100 - 30 = 70 to 100 - 10 = 90.
    RECT moved = source;
    if (flags & BT_FLIP) {
        moved.top = size.cy - source.bottom;
        moved.bottom = size.cy - source.top;
    }
    if (flags & BT_MIRROR) {
        moved.left = size.cx - source.right;
        moved.right = size.cx - source.left;
    }
    BlitFrom(0, 0, whole.GetHandle(), moved);
}

void qfCBitmap::CreateFromFileImage(const void* image, std::size_t length, COLORREF key, COLORREF tint)
{
    // Parsed before the old bitmap is deleted, so bad data throws with the current picture intact.
    DibBlock block(ReadDibImage(image, length));
    bitmap.Delete();
    bitmap.handle = CreateFromBitmapInfo(block.get(), DIB_RGB_COLORS, 0, key, tint, 1.0);
}

BOOL qfCBitmap::BlitFrom(int x, int y, HBITMAP source, const RECT& sourceRect)
{
    qfCMemoryDC memory(nullptr);
    // This object's bitmap is the drawing target. The previous object is selected again before the
    // memory context ends, which frees the bitmap for other contexts.
    HGDIOBJ previous = SelectObject(memory.GetHandle(), bitmap.handle);
    BOOL done = memory.DrawBitmap(x, y, source, sourceRect);
    SelectObject(memory.GetHandle(), previous);
    return done;
}

BOOL qfCBitmap::BlitFromTransparent(int x, int y, HBITMAP source, const RECT& sourceRect, COLORREF key)
{
    qfCMemoryDC memory(nullptr);
    HGDIOBJ previous = SelectObject(memory.GetHandle(), bitmap.handle);
    // Works as BlitFrom does, but passes the key colour on to the transparent draw.
    BOOL done = memory.DrawBitmapTransparent(x, y, source, sourceRect, key);
    SelectObject(memory.GetHandle(), previous);
    return done;
}
