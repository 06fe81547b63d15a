// Serial devices from udev's tty subsystem.
#include "platform/UdevDevices.h"

#include <algorithm>
#include <cctype>
#include <libudev.h>
#include <memory>
#include <sstream>

namespace {
constexpr const char* kByIdFolder = "/dev/serial/by-id/";

std::string Text(const char* value) {
    return value ? value : "";
}

// USB strings often come padded with blanks.
std::string Trimmed(std::string text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    return text;
}

std::string Property(const UdevTtyRecord& record, const std::string& name) {
    const auto found = record.properties.find(name);
    return found == record.properties.end() ? std::string() : found->second;
}

std::string ByIdLink(const UdevTtyRecord& record) {
    std::istringstream links(Property(record, "DEVLINKS"));
    std::string link;
    while (links >> link)
        if (link.rfind(kByIdFolder, 0) == 0)
            return link;
    return {};
}

std::string FirstOf(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts)
        if (!text.empty())
            return text;
    return {};
}

bool IsSerial(const UdevTtyRecord& record) {
    if (record.devNode.empty())
        return false;
    if (record.sysName.rfind("rfcomm", 0) == 0)
        return true;
    return record.hasParent && record.uartType != "0";
}

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T> using UdevPtr = std::unique_ptr<T, UdevDeleter>;
} // namespace

std::string SerialDevice::Description() const {
    if (maker.empty() || model.empty())
        return maker + model;
    return maker + " " + model;
}

std::vector<SerialDevice> SerialDevicesFrom(const std::vector<UdevTtyRecord>& records) {
    std::vector<SerialDevice> devices;
    for (const UdevTtyRecord& record : records) {
        if (!IsSerial(record))
            continue;
        SerialDevice device;
        device.kernelName = record.devNode;
        device.byIdName = ByIdLink(record);
        // The hardware database's names are those lsusb shows; the device's own strings where
        // udev has not looked them up.
        device.maker =
            Trimmed(FirstOf({Property(record, "ID_VENDOR_FROM_DATABASE"), record.usbMaker}));
        device.model =
            Trimmed(FirstOf({Property(record, "ID_MODEL_FROM_DATABASE"), record.usbProduct}));
        devices.push_back(std::move(device));
    }
    std::sort(devices.begin(), devices.end(), [](const SerialDevice& a, const SerialDevice& b) {
        return a.kernelName < b.kernelName;
    });
    return devices;
}

std::vector<UdevTtyRecord> LibudevSource::TtyDevices() {
    std::vector<UdevTtyRecord> records;
    UdevPtr<udev> context(udev_new());
    if (!context)
        return records;
    UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
    if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(enumerate.get()) < 0)
        return records;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get())) {
        UdevPtr<udev_device> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
        if (!device)
            continue;
        UdevTtyRecord record;
        record.sysName = Text(udev_device_get_sysname(device.get()));
        record.devNode = Text(udev_device_get_devnode(device.get()));
        // Parents belong to the child and are not unreferenced here.
        record.hasParent = udev_device_get_parent(device.get()) != nullptr;
        record.uartType = Text(udev_device_get_sysattr_value(device.get(), "type"));
        if (udev_device* usb =
                udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device")) {
            record.usbMaker = Text(udev_device_get_sysattr_value(usb, "manufacturer"));
            record.usbProduct = Text(udev_device_get_sysattr_value(usb, "product"));
        }
        udev_list_entry* property = nullptr;
        udev_list_entry_foreach(property, udev_device_get_properties_list_entry(device.get())) {
            record.properties[Text(udev_list_entry_get_name(property))] =
                Text(udev_list_entry_get_value(property));
        }
        records.push_back(std::move(record));
    }
    return records;
}
