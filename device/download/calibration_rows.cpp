/*
 * Replaces the single row of device_info or calibration_info: each writer deletes every row and
 * inserts one inside a transaction, so a failed insert leaves the old row in place.
 */
#include "calibration_rows.h"

namespace palvex {

void replaceDeviceInfo(Database& db, const Calibration& c, const Settings& s,
                       const SystemControl& w) {
    Transaction transaction(db);
    db.execute("delete from device_info");
    // Values bind to the placeholders in the order of the column list, so dyn_prld takes
    // preloadgcomp and temp_enabled is stored as 1 or 0.
    db.execute(
        "insert into device_info (static_prld, dyn_prld, tap_force, probe_mass, dim_display, "
        "display_off, suspend, power_down, g0, g1, gx0, gx1, gz0, gz1, temp_enabled, "
        "temp_max_off, temp_max_warn, temp_min_off, temp_min_warn, wrnexcessivenoise, "
        "wrntaptimetoolong, wrnprobejump, pf_comp_1c) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        c.preloadforce(), c.preloadgcomp(), c.tapforce(), c.probemass(), s.pwr_ui_dim(),
        s.pwr_ui_off(), s.pwr_susp(), s.pwr_shdwn(), c.g0(), c.g1(), c.gx0(), c.gx1(), c.gz0(),
        c.gz1(), s.temp_enabled() ? 1 : 0, s.temp_max_off(), s.temp_max_warn(), s.temp_min_off(),
        s.temp_min_warn(), w.wrnexcessivenoise(), w.wrntaptimetoolong(), w.wrnprobejump(),
        c.pf_comp_1c());
    transaction.commit();
}

void replaceCalibrationInfo(Database& db, const CalibrationResult& result) {
    Transaction transaction(db);
    db.execute("delete from calibration_info");
    // The uid is stored as a signed 64-bit value with its bits unchanged, so a uid at or above
    // 2^63 reads back negative.
    db.execute(
        "insert into calibration_info (uid, successful, gcforce, gcforcem, g0, g1, gx0, gx1, "
        "gz0, gz1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        static_cast<int64_t>(result.uid()), result.successful() ? 1 : 0, result.gcforce(),
        result.gcforcem(), result.g0(), result.g1(), result.gx0(), result.gx1(), result.gz0(),
        result.gz1());
    transaction.commit();
}

}  // namespace palvex
