// The startup and operator logos: reads, logo files and the write to the phone.
#include "features/logos.h"

#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"
#include "phone/LogoFiles.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kStartupType = "Startup logo";
constexpr const char* kOperatorType = "Operator logo";
// libgammu 1.42's Nokia 6110-family driver decodes the operator logo's network code, then its
// picture decoder clears it: a logo read from those phones comes without its network.
constexpr const char* kNoNetworkNote = "(libgammu does not give the logo's network)";

// The logos libgammu's Nokia 6110-family driver writes, and the phones it drives.
constexpr int kStartupWidth = 84, kStartupHeight = 48;
constexpr int kOperatorWidth = 72, kOperatorHeight = 14;
constexpr std::array<std::string_view, 23> kN6110Models = {
    "2100", "3210", "3310", "3330", "3390", "3410", "3610", "5110", "5110i", "5130", "5190", "5210",
    "5510", "6110", "6130", "6150", "6190", "8210", "8250", "8290", "8850",  "8855", "8890"};

constexpr const char* kOpenTitle = "Open File";
constexpr const char* kOpenFilter =
    "Logo Files (*.bmp *.nlm *.nol *.nsl *.ngg *.wbmp *.xpm) "
    "|*.bmp;*.nlm;*.nol;*.nsl;*.ngg;*.wbmp;*.xpm|All Files (*.*) |*.*||";

bool IsStartup(std::string_view node) {
    return node == kStartupLogoNode;
}

// An empty bitmap of type: libgammu leaves the record untouched when the phone's reply lacks
// the block asked for, so nothing of an earlier request may be left in it.
void ClearForRequest(GSM_Bitmap& bitmap, GSM_Bitmap_Types type) {
    std::memset(&bitmap, 0, sizeof bitmap);
    bitmap.Type = type;
    bitmap.Location = 1;
}

std::size_t Utf8Length(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string KindName(LogoFileKind kind) {
    switch (kind) {
    case LogoFileKind::Startup:
        return "a startup logo";
    case LogoFileKind::Operator:
        return "an operator logo";
    case LogoFileKind::CallerGroup:
        return "a caller group logo";
    case LogoFileKind::Picture:
        return "a picture message image";
    case LogoFileKind::Any:
    case LogoFileKind::Unknown:
        break;
    }
    return "no logo of a known kind";
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

bool SamePixels(const CLogo& a, const CLogo& b) {
    return a.m_nWidth == b.m_nWidth && a.m_nHeight == b.m_nHeight && a.m_pixels == b.m_pixels;
}

std::string Extension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

} // namespace

bool IsLogoNode(std::string_view node) {
    return node == kStartupLogoNode || node == kOperatorLogoNode;
}

CLogo& LogoOfNode(CTelvaneViewData& view, std::string_view node) {
    return IsStartup(node) ? view.m_StartupLogo : view.m_OperatorLogo;
}

const CLogo& LogoOfNode(const CTelvaneViewData& view, std::string_view node) {
    return IsStartup(node) ? view.m_StartupLogo : view.m_OperatorLogo;
}

CLogo LogoFromBitmap(const GSM_Bitmap& bitmap, std::string_view node) {
    CLogo logo;
    logo.m_strType = IsStartup(node) ? kStartupType : kOperatorType;
    // Never more pixels than the library's bitmap holds.
    const std::size_t width = bitmap.BitmapWidth;
    const std::size_t height = bitmap.BitmapHeight;
    if (width == 0 || height == 0 || width > 255 || height > 255 ||
        width * height > 8 * (sizeof bitmap.BitmapPoints - 1))
        return logo;
    logo.m_nWidth = static_cast<int>(width);
    logo.m_nHeight = static_cast<int>(height);
    logo.m_pixels.resize(width * height);
    GSM_Bitmap copy = bitmap;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x)
            logo.m_pixels[y * width + x] =
                GSM_IsPointBitmap(&copy, static_cast<int>(x), static_cast<int>(y)) ? 1 : 0;
    if (!IsStartup(node)) {
        char code[sizeof bitmap.NetworkCode + 1] = {};
        std::memcpy(code, bitmap.NetworkCode, sizeof bitmap.NetworkCode);
        logo.m_strNetworkCode = code;
    }
    return logo;
}

void BitmapFromLogo(const CLogo& logo, std::string_view node, GSM_Bitmap& bitmap) {
    ClearForRequest(bitmap, IsStartup(node) ? GSM_StartupLogo : GSM_OperatorLogo);
    bitmap.BitmapWidth = static_cast<std::size_t>(logo.m_nWidth);
    bitmap.BitmapHeight = static_cast<std::size_t>(logo.m_nHeight);
    if (static_cast<std::size_t>(logo.m_nWidth) * logo.m_nHeight >
        8 * (sizeof bitmap.BitmapPoints - 1)) {
        bitmap.BitmapWidth = bitmap.BitmapHeight = 0;
        return;
    }
    for (int y = 0; y < logo.m_nHeight; ++y)
        for (int x = 0; x < logo.m_nWidth; ++x)
            if (logo.IsSet(x, y))
                GSM_SetPointBitmap(&bitmap, x, y);
    std::snprintf(bitmap.NetworkCode, sizeof bitmap.NetworkCode, "%s",
                  logo.m_strNetworkCode.c_str());
}

std::string RepairedWelcomeNote(PhoneBinding& phone, const std::string& decoded) {
    const std::string model = phone.ModelData().model;
    if (std::find(kN6110Models.begin(), kN6110Models.end(), model) == kN6110Models.end())
        return decoded;
    // The stray character is the length byte: its code is the number of characters decoded.
    if (decoded.empty() || static_cast<unsigned char>(decoded[0]) != Utf8Length(decoded))
        return decoded;
    return decoded.substr(1);
}

void ReadStartupLogo(FeatureContext& ctx, CLogo& logo) {
    logo = CLogo{};
    if (!BeginPhoneOperation(ctx))
        return;
    // One bitmap for both requests, cleared before each.
    auto bitmap = std::make_unique<GSM_Bitmap>();
    ClearForRequest(*bitmap, GSM_StartupLogo);
    if (!AcceptResult(ctx, ctx.phone().GetBitmap(bitmap.get())))
        return;
    logo = LogoFromBitmap(*bitmap, kStartupLogoNode);
    ReportProgress(ctx, 1, 2);

    ClearForRequest(*bitmap, GSM_WelcomeNote_Text);
    if (!AcceptResult(ctx, ctx.phone().GetBitmap(bitmap.get())))
        return;
    logo.m_strType = kStartupType;
    logo.m_strText = RepairedWelcomeNote(ctx.phone(), ctx.phone().DecodeUnicode(bitmap->Text));
    logo.m_bHasText = true;
    ReportProgress(ctx, 2, 2);
    EndPhoneOperation(ctx);
}

void ReadOperatorLogo(FeatureContext& ctx, CLogo& logo) {
    logo = CLogo{};
    if (!BeginPhoneOperation(ctx))
        return;
    auto bitmap = std::make_unique<GSM_Bitmap>();
    ClearForRequest(*bitmap, GSM_OperatorLogo);
    if (!AcceptResult(ctx, ctx.phone().GetBitmap(bitmap.get())))
        return;
    logo = LogoFromBitmap(*bitmap, kOperatorLogoNode);
    // Never a code of the program's making: an empty one is shown empty, with the reason.
    logo.m_strNetworkName = logo.m_strNetworkCode.empty()
                                ? kNoNetworkNote
                                : ctx.phone().NetworkName(logo.m_strNetworkCode);
    EndPhoneOperation(ctx);
}

LogoFileRead ReadLogoFile(PhoneBinding& phone, const std::string& path, std::string_view node) {
    LogoFileRead result;
    // One byte more than the limit tells a file that is too large.
    const RegularFileBytes file = ReadRegularFile(path, kLogoFileLimit + 1);
    if (!file.read) {
        result.error = file.error;
        return result;
    }
    const std::string_view bytes = file.bytes;
    // The library's reader looks at the first nine bytes of every file.
    if (bytes.size() < 9) {
        result.error = "The file is too short to be a logo file.";
        return result;
    }
    if (std::string reason = UnsafeLogoFileReason(bytes); !reason.empty()) {
        result.error = std::move(reason);
        return result;
    }
    const LogoFileKind kind = KindOfLogoFile(bytes);
    const LogoFileKind wanted = IsStartup(node) ? LogoFileKind::Startup : LogoFileKind::Operator;
    const char* wantedName = IsStartup(node) ? "a startup logo" : "an operator logo";
    if (kind != LogoFileKind::Any && kind != wanted) {
        result.error = "The file holds " + KindName(kind) + ", not " + wantedName + ".";
        return result;
    }
    auto bitmaps = std::make_unique<GSM_MultiBitmap>();
    // The library writes XPM pictures but has no reader of its own for them.
    const GSM_Error error =
        IsXpmFile(bytes) ? ReadXpmBytes(bytes, *bitmaps) : ReadLogoBytes(bytes, *bitmaps);
    if (error != ERR_NONE) {
        result.error = phone.ErrorString(error);
        return result;
    }
    const GSM_Bitmap& first = bitmaps->Bitmap[0];
    if (bitmaps->Number < 1 || first.Type == GSM_PictureBinary || first.BitmapWidth == 0 ||
        first.BitmapHeight == 0) {
        result.error = "The file holds no mono picture.";
        return result;
    }
    const int width = IsStartup(node) ? kStartupWidth : kOperatorWidth;
    const int height = IsStartup(node) ? kStartupHeight : kOperatorHeight;
    if (first.BitmapWidth != static_cast<std::size_t>(width) ||
        first.BitmapHeight != static_cast<std::size_t>(height)) {
        result.error =
            "The picture is " +
            SizeText(static_cast<int>(first.BitmapWidth), static_cast<int>(first.BitmapHeight)) +
            " pixels; " + wantedName + " is " + SizeText(width, height) + ".";
        return result;
    }
    result.logo = LogoFromBitmap(first, node);
    if (!IsStartup(node))
        result.logo.m_strNetworkName = phone.NetworkName(result.logo.m_strNetworkCode);
    result.logo.m_strFile = path;
    result.read = true;
    return result;
}

bool OpenLogoFile(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node) {
    if (!IsLogoNode(node))
        return false;
    FileDialogRequest request;
    request.title = kOpenTitle;
    request.filter = kOpenFilter;
    request.hideReadOnly = true;
    request.fileMustExist = true;
    const std::optional<std::string> path = ctx.prompts.OpenFileName(request);
    if (!path)
        return false;
    LogoFileRead file = ReadLogoFile(ctx.phone(), *path, node);
    if (!file.read) {
        ctx.prompts.MessageBox("Cannot open " + *path + ": " + file.error);
        return false;
    }
    LogoOfNode(view, node) = std::move(file.logo);
    return true;
}

void SendLogo(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node) {
    if (!IsLogoNode(node))
        return;
    CLogo& logo = LogoOfNode(view, node);
    const char* what = IsStartup(node) ? "startup logo" : "operator logo";
    if (logo.m_strFile.empty() || !logo.HasPicture()) {
        ctx.prompts.MessageBox(
            std::string("Open a logo file first: \"Send to Phone\" writes the ") + what +
                " of a file.",
            MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    if (ctx.prompts.MessageBox("The phone's " + std::string(what) + " is replaced by the one of " +
                                   logo.m_strFile + ". Send it to the phone?",
                               MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return;

    if (!BeginPhoneOperation(ctx, false))
        return;
    auto bitmap = std::make_unique<GSM_Bitmap>();
    BitmapFromLogo(logo, node, *bitmap);
    if (!IsStartup(node) && logo.m_strNetworkCode.empty()) {
        GSM_NetworkInfo network;
        std::memset(&network, 0, sizeof network);
        if (!AcceptResult(ctx, ctx.phone().GetNetworkInfo(&network)))
            return;
        std::snprintf(bitmap->NetworkCode, sizeof bitmap->NetworkCode, "%.*s",
                      static_cast<int>(sizeof network.NetworkCode), network.NetworkCode);
        if (bitmap->NetworkCode[0] == '\0') {
            ctx.prompts.MessageBox("The phone names no network for the operator logo; nothing "
                                   "was sent.");
            ctx.link.DisconnectPhone();
            FailPhoneOperation(ctx);
            return;
        }
    }
    if (!AcceptResult(ctx, ctx.phone().SetBitmap(bitmap.get())))
        return;

    // Read back: the write is done only when the phone holds what was sent.
    const std::string sentCode = bitmap->NetworkCode;
    ClearForRequest(*bitmap, IsStartup(node) ? GSM_StartupLogo : GSM_OperatorLogo);
    if (!AcceptResult(ctx, ctx.phone().GetBitmap(bitmap.get())))
        return;
    CLogo stored = LogoFromBitmap(*bitmap, node);
    // A library that gives no network back leaves only the pixels to compare.
    const bool codeUnread = !IsStartup(node) && stored.m_strNetworkCode.empty();
    if (!SamePixels(stored, logo) ||
        (!IsStartup(node) && !codeUnread && stored.m_strNetworkCode != sentCode)) {
        ctx.prompts.MessageBox("The phone does not hold the " + std::string(what) +
                               " that was sent.");
        g_lastPhoneResult = ERR_UNKNOWN;
        ctx.link.DisconnectPhone();
        FailPhoneOperation(ctx);
        return;
    }
    if (!IsStartup(node))
        stored.m_strNetworkName =
            codeUnread ? kNoNetworkNote : ctx.phone().NetworkName(stored.m_strNetworkCode);
    logo = std::move(stored);
    EndPhoneOperation(ctx);
    if (codeUnread)
        ctx.prompts.MessageBox("The phone holds the pixels of the operator logo that was sent. "
                               "libgammu does not give the logo's network back, so the network "
                               "sent (" +
                                   sentCode + ") was not checked.",
                               MessageButtons::Ok, MessageIcon::Information);
}

bool IsLogoFileName(std::string_view node, const std::string& path) {
    const std::string extension = Extension(path);
    if (extension == ".bmp" || extension == ".nlm" || extension == ".xpm")
        return true;
    return extension == (IsStartup(node) ? ".nsl" : ".nol");
}

bool LogoFileBytes(const CLogo& logo, std::string_view node, const std::string& path,
                   std::string& bytes, std::string& error) {
    if (!logo.HasPicture()) {
        error = "there is no logo to save";
        return false;
    }
    auto bitmaps = std::make_unique<GSM_MultiBitmap>();
    std::memset(bitmaps.get(), 0, sizeof *bitmaps);
    bitmaps->Number = 1;
    GSM_Bitmap& bitmap = bitmaps->Bitmap[0];
    BitmapFromLogo(logo, node, bitmap);
    // The NOL writer reads the country and network numbers from the code; a logo without one
    // gets 0 and 0.
    int country = 0, network = 0;
    if (!IsStartup(node) && std::sscanf(bitmap.NetworkCode, "%d %d", &country, &network) != 2)
        std::snprintf(bitmap.NetworkCode, sizeof bitmap.NetworkCode, "0 00");
    const GSM_Error result = RenderLogoFile(Extension(path), *bitmaps, bytes);
    if (result != ERR_NONE) {
        const char* text = GSM_ErrorString(result);
        error = text ? text : "Unknown error.";
        return false;
    }
    return true;
}

bool SaveLogoFile(const CLogo& logo, std::string_view node, const std::string& path,
                  std::string& error, IFileOutput& output) {
    std::string bytes;
    return LogoFileBytes(logo, node, path, bytes, error) &&
           ReplaceFileContent(path, bytes, error, output);
}

std::vector<std::vector<std::string>> LogoRows(const CLogo& logo) {
    std::vector<std::vector<std::string>> rows;
    const bool startup = logo.m_strType == "Startup logo";
    if (logo.HasPicture()) {
        std::vector<std::string> row{logo.m_strType, std::to_string(logo.m_nWidth) + " x " +
                                                         std::to_string(logo.m_nHeight)};
        if (startup)
            row.emplace_back();
        else
            row.insert(row.end(), {logo.m_strNetworkCode, logo.m_strNetworkName});
        rows.push_back(std::move(row));
    }
    if (logo.m_bHasText)
        rows.push_back({"Welcome note", "", logo.m_strText});
    return rows;
}
