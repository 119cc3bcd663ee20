#pragma once

#include "platform/adnet/interstitial_ad.hpp"

#include <string>
#include <vector>

namespace testsupport {

// An interstitial that is loaded (unless told otherwise) and writes "interstitial" down when shown.
class RecordingInterstitial : public platform::InterstitialAd {
public:
    explicit RecordingInterstitial(std::vector<std::string>& calls) : calls(calls) {}

    bool loaded = true;
    std::vector<std::string>& calls;

    void LoadAd(const platform::AdRequest&) override {}
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (loaded) calls.push_back("interstitial");
    }
};

}  // namespace testsupport
