#pragma once

// The kind of device the interface is laid out for. Raw values as on the phone platform.
enum class UIUserInterfaceIdiom { unspecified = -1, phone = 0, pad = 1 };

// The device: phone idiom unless the environment variable TAVRICK_DEVICE_IDIOM or the info value
// "TavrickDeviceIdiom" says "pad". Read afresh on every call, so tests can switch it.
class UIDevice {
public:
    static UIDevice& currentDevice();

    UIUserInterfaceIdiom userInterfaceIdiom() const;
    // For tests: forces an idiom; unspecified returns to the configured one.
    void setUserInterfaceIdiom(UIUserInterfaceIdiom idiom) { forced_ = idiom; }

private:
    UIDevice() = default;
    UIUserInterfaceIdiom forced_ = UIUserInterfaceIdiom::unspecified;
};
