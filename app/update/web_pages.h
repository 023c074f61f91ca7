#pragma once

#include <QObject>

#include <functional>

// Pages of the maker opened in the browser after a test of the internet connection.
namespace palvex {

// Opens the address stored under the settings key (keys::update::PublicationsUrl,
// keys::update::WebSiteUrl) when the internet test passes; otherwise tells the
// user "Internet connection is unavailable.". done runs at the end.
void OpenWebPage(const char* addressKey, QObject* context, std::function<void()> done = {});

// Bounds the internet test.
inline constexpr int kInternetTestTimeoutMs = 5000;

}  // namespace palvex
