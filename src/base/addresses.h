#pragma once

// Every web address the program shows or opens, in one place.
namespace ondra::addresses {

// The deployment module's source repository and its documentation pages.
inline constexpr const char* kModuleRepository = "https://code.ostrand.example/ostrand/corvane";
inline constexpr const char* kModuleInstallDoc =
    "https://code.ostrand.example/ostrand/corvane/blob/main/documentation/install.md";
inline constexpr const char* kModuleUpgradeDoc =
    "https://code.ostrand.example/ostrand/corvane/blob/main/documentation/upgrade.md";
inline constexpr const char* kModuleConvertDoc =
    "https://code.ostrand.example/ostrand/corvane/blob/main/documentation/convert.md";

// The maker's sites.
inline constexpr const char* kOndraDownloadPage = "https://downloads.ostrand.example/ondra/";
// Where the newest Ondra is offered, for an installation newer than every
// release this one carries.
inline constexpr const char* kOndraDownloadsPage = "https://www.ostrand.example/downloads";
inline constexpr const char* kDownloadServer = "https://downloads.ostrand.example";
inline constexpr const char* kDocumentationSite = "https://docs.ostrand.example";
inline constexpr const char* kTarrowInstallDoc =
    "https://docs.ostrand.example/docs/tarrow/latest/tarrow_installing.html";

// The maker's product page, and the two other products a KX licence covers,
// which the welcome and final screens invite the user to add.
inline constexpr const char* kProductsPage = "https://www.ostrand.example/products";
inline constexpr const char* kCoveredProductA = "Ostrand Beacon";
inline constexpr const char* kCoveredProductB = "Ostrand Ledger";

}  // namespace ondra::addresses
