/*
 * Reads and writes the device rows the device library keeps in the database, each call running one
 * bound statement on PalvexDBConn through RunBound with a label for its failure message. The
 * readers return nullopt or -1, never partial values, when the statement fails or finds no row.
 */
#include "device_info.h"

#include <QSqlQuery>

#include "TMyBase.h"
#include "bound_query.h"

namespace palvex {
std::optional<DeviceInfo> ReadDeviceInfo() {
    // With no connection the function returns nullopt before any query is built.
    if (!PalvexDBConn) {
        return std::nullopt;
    }
    QSqlQuery query(PalvexDBConn->database());
    if (!RunBound(query, "Device settings",
                  "select static_prld, dyn_prld, tap_force, probe_mass, dim_display, display_off, "
                  "suspend, power_down, g0, g1, gx0, gx1, gz0, gz1, temp_enabled, temp_max_off, "
                  "temp_max_warn, temp_min_off, temp_min_warn, pf_comp_1c, wrnexcessivenoise, "
                  "wrntaptimetoolong, wrnprobejump from device_info") ||
        !query.next()) {
        // Only the first row is read; an empty table also gives nullopt.
        return std::nullopt;
    }
    // column counts up as each field is filled, so the pointer list below must keep the select
    // list's order: 23 columns to 23 fields, static_prld first and wrnprobejump last. A new column
    // needs its field at the same position in both lists.
    int column = 0;
    const auto next = [&] { return query.value(column++).toInt(); };
    DeviceInfo info;
    for (int* field : {&info.preloadForce,
                       &info.gravityCompensation,
                       &info.tapForce,
                       &info.probeMass,
                       &info.dimDisplay,
                       &info.displayOff,
                       &info.suspend,
                       &info.powerDown,
                       &info.g0,
                       &info.g1,
                       &info.gx0,
                       &info.gx1,
                       &info.gz0,
                       &info.gz1,
                       &info.tempEnabled,
                       &info.tempMaxOff,
                       &info.tempMaxWarn,
                       &info.tempMinOff,
                       &info.tempMinWarn,
                       &info.preloadForceCompensation,
                       &info.excessiveNoise,
                       &info.tapTimeTooLong,
                       &info.probeJump}) {
        *field = next();
    }
    return info;
}

std::optional<CalibrationInfo> ReadCalibrationInfo() {
    QSqlQuery query(PalvexDBConn->database());
    if (!RunBound(query, "Calibration result",
                  "select gcforce, gcforcem, g0, g1, gx0, gx1, gz0, gz1 from calibration_info") ||
        !query.next()) {
        return std::nullopt;
    }
    // This uses the same positional fill as ReadDeviceInfo: the eight fields follow the eight
    // selected columns in order.
    int column = 0;
    CalibrationInfo info;
    for (int* field : {&info.gravityCompensation, &info.tapForceMeasure, &info.g0, &info.g1,
                       &info.gx0, &info.gx1, &info.gz0, &info.gz1}) {
        *field = query.value(column++).toInt();
    }
    return info;
}

std::optional<bool> ReadRotateCheckDisabled() {
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Rotate check",
                 "select sisemine_vaartus from valik where liik = 'device_rotate_control'") &&
        query.next()) {
        // The value is trimmed, so " 0" also counts. "0" means the check is disabled; any other
        // text, including the "1" written below, means enabled.
        return query.value(0).toString().trimmed() == QLatin1String("0");
    }
    return std::nullopt;
}

bool WriteRotateCheckDisabled(bool disabled) {
    // The stored value is the inverse of the flag: "0" when disabled, "1" when enabled. It is
    // written to both value columns of the option row so they stay equal.
    const QString value = disabled ? QStringLiteral("0") : QStringLiteral("1");
    QSqlQuery query(PalvexDBConn->database());
    return RunBound(query, "Rotate check change",
                    "update valik set sisemine_vaartus = ?, valimine_vaartus = ? "
                    "where liik = 'device_rotate_control'",
                    {value, value});
}

// The row is matched by regnr, so every device row with this serial is reset.
bool ResetFirmwareProgress(const QString& serial) {
    QSqlQuery query(PalvexDBConn->database());
    return RunBound(query, "Firmware progress reset",
                    "update myomeeter set FW_progress = 0 where regnr = ?", {serial});
}

int ReadFirmwareProgress(const QString& serial) {
    QSqlQuery query(PalvexDBConn->database());
    if (RunBound(query, "Firmware progress", "select FW_progress from myomeeter where regnr = ?",
                 {serial}) &&
        query.next() && !query.value(0).isNull()) {
        // -1 covers a failed query, no device with this serial and a NULL progress alike, so
        // callers cannot tell them apart.
        return query.value(0).toInt();
    }
    return -1;
}

}  // namespace palvex
