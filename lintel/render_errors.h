// The error codes and messages that a "renderToPdf" call can be answered with.
//
// The web engine here makes its profile and page at once and cannot refuse them, so the "env",
// "controller", "webview" and "settings" failures do not arise; they stay part of what the
// channel's callers may be told.
#pragma once

namespace lintel::errors {

inline constexpr const char *kArgs = "args";
inline constexpr const char *kArgsNotMap = "معاملات غير صالحة";
inline constexpr const char *kArgsNoHtml = "html مفقود";

inline constexpr const char *kEnv = "env";
inline constexpr const char *kEnvCallFailed = "CreateCoreWebView2EnvironmentWithOptions فشل";
inline constexpr const char *kEnvCreationFailed =
    "تعذّر إنشاء بيئة WebView2 (تحقّق من WebView2 Runtime)";

inline constexpr const char *kController = "controller";
inline constexpr const char *kControllerCallFailed = "CreateCoreWebView2Controller فشل";
inline constexpr const char *kControllerCreationFailed = "تعذّر إنشاء متحكّم WebView2";

inline constexpr const char *kWebView = "webview";
inline constexpr const char *kWebViewMissing = "تعذّر الحصول على CoreWebView2";

inline constexpr const char *kSettings = "settings";
inline constexpr const char *kSettingsInterfaceMissing = "ICoreWebView2Environment6 غير متاح";
inline constexpr const char *kSettingsNotCreated = "CreatePrintSettings فشل";

inline constexpr const char *kPrint = "print";
inline constexpr const char *kPrintInterfaceMissing = "ICoreWebView2_7 غير متاح";
inline constexpr const char *kPrintCallFailed = "استدعاء PrintToPdf فشل";
inline constexpr const char *kPrintFailed = "PrintToPdf فشل";

inline constexpr const char *kTimeout = "timeout";
inline constexpr const char *kTimeoutMessage = "انتهت مهلة تصيير PDF";

}  // namespace lintel::errors
