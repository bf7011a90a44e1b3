// Stands in for the browser in the Windows shell test: writes the address it
// was started with and the show command it was asked for, one to a line, to
// a file.
//   tolvane_address_recorder OUTPUT ADDRESS

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        return 2;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;
    const std::string record = utf8(argv[2]) + "\n" + std::to_string(show) + "\n";
    // Written under another name and renamed, so the test never reads half.
    const std::wstring partial = std::wstring(argv[1]) + L".part";
    FILE* out = _wfopen(partial.c_str(), L"wb");
    if (out == nullptr) {
        return 1;
    }
    const bool written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
    if (std::fclose(out) != 0 || !written) {
        return 1;
    }
    return MoveFileExW(partial.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
