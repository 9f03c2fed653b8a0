#include "platform/png_encoder.h"

#include <objbase.h>
#include <wincodec.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// Releases a COM interface when it goes out of scope.
template <typename Interface>
struct ComPtr {
    Interface* pointer = nullptr;
    ~ComPtr() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
    Interface** out() { return &pointer; }
    Interface* operator->() const { return pointer; }
};

// COM for the calling thread, left as it was found: a thread already in the other apartment
// model (RPC_E_CHANGED_MODE) may still create the factory, and only a call that succeeded is
// balanced by CoUninitialize.
struct ComApartment {
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ~ComApartment() {
        if (SUCCEEDED(result)) {
            CoUninitialize();
        }
    }
    bool usable() const { return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE; }
};

// The image as PNG bytes in a stream over memory. The encoder may seek in its stream, and the
// file may be a pipe or standard output, which cannot seek; the bytes are therefore gathered
// first and handed to the file with one checked write.
bool encodeToStream(IStream* stream, int width, int height, const uint8_t* rgba) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()))) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.out(), options.out())) ||
        FAILED(frame->Initialize(options.pointer)) ||
        FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) {
        return false;
    }
    // The encoder answers with the format it will take: RGBA as it is, BGRA with red and blue
    // exchanged row by row; anything else would lose the alpha or the depth, and is refused.
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppRGBA;
    if (FAILED(frame->SetPixelFormat(&format))) {
        return false;
    }
    const bool swapRedBlue = IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA);
    if (!swapRedBlue && !IsEqualGUID(format, GUID_WICPixelFormat32bppRGBA)) {
        return false;
    }
    const UINT stride = static_cast<UINT>(width) * 4;
    if (!swapRedBlue) {
        if (FAILED(frame->WritePixels(static_cast<UINT>(height), stride,
                                      stride * static_cast<UINT>(height),
                                      const_cast<BYTE*>(rgba)))) {
            return false;
        }
    } else {
        std::vector<BYTE> row(stride);
        for (int y = 0; y < height; ++y) {
            const uint8_t* source = rgba + static_cast<size_t>(y) * stride;
            for (UINT k = 0; k < stride; k += 4) {
                row[k] = source[k + 2];
                row[k + 1] = source[k + 1];
                row[k + 2] = source[k];
                row[k + 3] = source[k + 3];
            }
            if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) {
                return false;
            }
        }
    }
    return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

bool encodePng(std::FILE* file, int width, int height, const uint8_t* rgba) {
    // COM may touch errno on its way; only the file's write decides what it says.
    const int errnoOnEntry = errno;
    const ComApartment apartment;
    ComPtr<IStream> stream;
    HGLOBAL memory = nullptr;
    STATSTG status{};
    const bool encoded = apartment.usable() && width > 0 && height > 0 &&
                         SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())) &&
                         encodeToStream(stream.pointer, width, height, rgba) &&
                         SUCCEEDED(stream->Stat(&status, STATFLAG_NONAME)) &&
                         SUCCEEDED(GetHGlobalFromStream(stream.pointer, &memory));
    const void* bytes = encoded ? GlobalLock(memory) : nullptr;
    errno = errnoOnEntry;
    if (bytes == nullptr) {
        return false;
    }
    const size_t size = static_cast<size_t>(status.cbSize.QuadPart);
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    GlobalUnlock(memory);
    return written;
}

}  // namespace platform
