/*
 * Holds each settings key as a char array with static storage, spelled "section.name", which
 * converts to QString where the settings functions take one. The settings code splits each key at
 * its first dot into a QSettings group and a name, and looks up its default by section and name
 * with exact case.
 */
#pragma once

// The names of the program's settings, one constant per key of the default table
// (default_settings.cpp), so that a key is spelled in one place only.
//
// Shape: palvex::keys::<section>::<name> holds the text "<section>.<name>",
// with section and name spelled exactly as stored (case included), e.g.
// keys::storage::SQLCompactFile is "storage.SQLCompactFile". Keys without a
// section sit in palvex::keys itself. A new key gets its constant here and its
// row in the default table; the settings test checks that the two agree.
// Keys made of parts at run time (a window's bounds) start with uitweaks::Prefix.
// Use: ReadSetting(keys::storage::SQLCompactFile), WriteSetting(keys::ComPort::Port, port).
namespace palvex::keys {
// These keys have no dot, so they are stored at the top level of the store, outside any group, and
// their defaults are looked up with an empty section.
inline constexpr char ClientOrgName[] = "ClientOrgName";
inline constexpr char DownloadedSetupVersion[] = "DownloadedSetupVersion";
inline constexpr char DownloadedSWorFW[] = "DownloadedSWorFW";
inline constexpr char UpgradeInfo[] = "UpgradeInfo";
// The default of this key is a comma-separated list of keys. At start-up each listed key, trimmed
// and with empty items skipped, is written back to its default, and then the list itself is
// stored. The resets are skipped while the stored list equals the default list.
inline constexpr char RegistryKeysToReset[] = "RegistryKeysToReset";
// When the stored value is exactly "1", start-up writes the three meter Spin keys back to their
// defaults and sets this key to "0".
inline constexpr char ResetExcessiveNoisePlasticDeformationProbeJump[] =
    "ResetExcessiveNoisePlasticDeformationProbeJump";
inline constexpr char DeviceSettingsUpgrade[] = "DeviceSettingsUpgrade";

namespace storage {
inline constexpr char SQLCompactFile[] = "storage.SQLCompactFile";
// Written each time a database is applied and never read: it has no default row.
inline constexpr char SQLMode[] = "storage.SQLMode";
}  // namespace storage

namespace uitweaks {
// Prefix holds no name after its dot. A key made at run time by appending parts keeps section
// "uitweaks", and any further dots stay in the name, as in "uitweaks/A.B".
inline constexpr char Prefix[] = "uitweaks.";
inline constexpr char OpenWindowOnStartup[] = "uitweaks.OpenWindowOnStartup";
inline constexpr char ShowTips[] = "uitweaks.ShowTips";
inline constexpr char MaximizeBrowserOnOpen[] = "uitweaks.MaximizeBrowserOnOpen";
inline constexpr char StoreResultsFilters[] = "uitweaks.StoreResultsFilters";
inline constexpr char StoreUploadPrepFilters[] = "uitweaks.StoreUploadPrepFilters";
// Every value comes back from the store as text, so callers convert numbers and switches
// themselves.
inline constexpr char DateFilterDays[] = "uitweaks.DateFilterDays";
inline constexpr char ResultsDateFilterOn[] = "uitweaks.ResultsDateFilterOn";
inline constexpr char DefaultResultsViewMode[] = "uitweaks.DefaultResultsViewMode";
inline constexpr char PgMeasuringsActivePageIndex[] = "uitweaks.PgMeasuringsActivePageIndex";
inline constexpr char ListPatternsOrderField[] = "uitweaks.ListPatternsOrderField";
inline constexpr char ListPatternsOrderFieldDirection[] =
    "uitweaks.ListPatternsOrderFieldDirection";
inline constexpr char SGridResultsOrderField[] = "uitweaks.SGridResultsOrderField";
inline constexpr char SGridResultsOrderFieldDirection[] =
    "uitweaks.SGridResultsOrderFieldDirection";
inline constexpr char LastUsedPerson[] = "uitweaks.LastUsedPerson";
inline constexpr char LastUsedPersonGroup[] = "uitweaks.LastUsedPersonGroup";
inline constexpr char LastfResultsPattern[] = "uitweaks.LastfResultsPattern";
inline constexpr char LastfResultsPatternGroup[] = "uitweaks.LastfResultsPatternGroup";
inline constexpr char ShowPopulationNorms[] = "uitweaks.ShowPopulationNorms";
inline constexpr char ShowPopulationNormsOnReport[] = "uitweaks.ShowPopulationNormsOnReport";
inline constexpr char PrintDiagnosis[] = "uitweaks.PrintDiagnosis";
inline constexpr char DecrementGraphAxisAutomatic[] = "uitweaks.DecrementGraphAxisAutomatic";
inline constexpr char DecrementGraphAxisMin[] = "uitweaks.DecrementGraphAxisMin";
inline constexpr char DecrementGraphAxisMax[] = "uitweaks.DecrementGraphAxisMax";
inline constexpr char FrequencyGraphAxisAutomatic[] = "uitweaks.FrequencyGraphAxisAutomatic";
inline constexpr char FrequencyGraphAxisMin[] = "uitweaks.FrequencyGraphAxisMin";
inline constexpr char FrequencyGraphAxisMax[] = "uitweaks.FrequencyGraphAxisMax";
inline constexpr char StiffnessGraphAxisAutomatic[] = "uitweaks.StiffnessGraphAxisAutomatic";
inline constexpr char StiffnessGraphAxisMin[] = "uitweaks.StiffnessGraphAxisMin";
inline constexpr char StiffnessGraphAxisMax[] = "uitweaks.StiffnessGraphAxisMax";
inline constexpr char EstimationGraphAxisAutomatic[] = "uitweaks.EstimationGraphAxisAutomatic";
inline constexpr char EstimationGraphAxisMin[] = "uitweaks.EstimationGraphAxisMin";
inline constexpr char EstimationGraphAxisMax[] = "uitweaks.EstimationGraphAxisMax";
inline constexpr char CreepabilityGraphAxisAutomatic[] = "uitweaks.CreepabilityGraphAxisAutomatic";
inline constexpr char CreepabilityGraphAxisMin[] = "uitweaks.CreepabilityGraphAxisMin";
inline constexpr char CreepabilityGraphAxisMax[] = "uitweaks.CreepabilityGraphAxisMax";
inline constexpr char RelaxationGraphAxisAutomatic[] = "uitweaks.RelaxationGraphAxisAutomatic";
inline constexpr char RelaxationGraphAxisMin[] = "uitweaks.RelaxationGraphAxisMin";
inline constexpr char RelaxationGraphAxisMax[] = "uitweaks.RelaxationGraphAxisMax";
inline constexpr char CheckFreqGraph[] = "uitweaks.CheckFreqGraph";
inline constexpr char CheckDecrGraph[] = "uitweaks.CheckDecrGraph";
inline constexpr char CheckStifGraph[] = "uitweaks.CheckStifGraph";
inline constexpr char CheckCreepGraph[] = "uitweaks.CheckCreepGraph";
inline constexpr char CheckRelaxGraph[] = "uitweaks.CheckRelaxGraph";
inline constexpr char GraphsRealTimeScale[] = "uitweaks.GraphsRealTimeScale";
inline constexpr char MeasureCaption[] = "uitweaks.MeasureCaption";
inline constexpr char PatientObjectCaption[] = "uitweaks.PatientObjectCaption";
inline constexpr char PersonsFullDataRequired[] = "uitweaks.PersonsFullDataRequired";
inline constexpr char PatternComposerAdvancedMode[] = "uitweaks.PatternComposerAdvancedMode";
inline constexpr char LastExportSet[] = "uitweaks.LastExportSet";
inline constexpr char UploadPreparationPersonOrder[] = "uitweaks.UploadPreparationPersonOrder";
inline constexpr char UploadPreparationPatternOrder[] = "uitweaks.UploadPreparationPatternOrder";
inline constexpr char LastuUploadPreparationSubjectGroup[] =
    "uitweaks.LastuUploadPreparationSubjectGroup";
inline constexpr char LastuUploadPreparationPatternGroup[] =
    "uitweaks.LastuUploadPreparationPatternGroup";
inline constexpr char LastUploadPreparationPerson[] = "uitweaks.LastUploadPreparationPerson";
inline constexpr char LastUploadPreparationPattern[] = "uitweaks.LastUploadPreparationPattern";
inline constexpr char LastUnfinishedProtocol[] = "uitweaks.LastUnfinishedProtocol";
inline constexpr char LastUsedOperator[] = "uitweaks.LastUsedOperator";
inline constexpr char LastUsedLocation[] = "uitweaks.LastUsedLocation";
inline constexpr char ClearDeviceAfterDownload[] = "uitweaks.ClearDeviceAfterDownload";
inline constexpr char DiagnosticsMode[] = "uitweaks.DiagnosticsMode";
inline constexpr char ShowCalibrationForm[] = "uitweaks.ShowCalibrationForm";
inline constexpr char StandAdjustmentDelay[] = "uitweaks.StandAdjustmentDelay";
inline constexpr char MaxSpectrumFrequency[] = "uitweaks.MaxSpectrumFrequency";
inline constexpr char BlueLed[] = "uitweaks.BlueLed";
inline constexpr char TestModeCalibrationInfo[] = "uitweaks.TestModeCalibrationInfo";
inline constexpr char ShowS2[] = "uitweaks.ShowS2";
inline constexpr char Kavren[] = "uitweaks.Kavren";
inline constexpr char UserManual[] = "uitweaks.UserManual";
inline constexpr char ReleaseNotes[] = "uitweaks.ReleaseNotes";
inline constexpr char CustomerWarning[] = "uitweaks.CustomerWarning";
}  // namespace uitweaks

namespace meter {
inline constexpr char BluetoothOrUSB[] = "meter.BluetoothOrUSB";
inline constexpr char TapTime[] = "meter.TapTime";
inline constexpr char Delay[] = "meter.Delay";
inline constexpr char Interval[] = "meter.Interval";
inline constexpr char ShowFrequency[] = "meter.ShowFrequency";
inline constexpr char ShowDecrement[] = "meter.ShowDecrement";
inline constexpr char ShowStiffness[] = "meter.ShowStiffness";
inline constexpr char ShowCreepability[] = "meter.ShowCreepability";
inline constexpr char ShowRelaxation[] = "meter.ShowRelaxation";
// These three keys are the ones that start-up writes back to their defaults when the reset marker
// above is "1".
inline constexpr char SpinExcessiveNoise[] = "meter.SpinExcessiveNoise";
inline constexpr char SpinPlasticDeformation[] = "meter.SpinPlasticDeformation";
inline constexpr char SpinProbeJump[] = "meter.SpinProbeJump";
inline constexpr char DimDisplay[] = "meter.DimDisplay";
inline constexpr char DisplayOff[] = "meter.DisplayOff";
inline constexpr char ShutDown[] = "meter.ShutDown";
inline constexpr char TestMeasuringTapTime[] = "meter.TestMeasuringTapTime";
inline constexpr char TestMeasuringDelay[] = "meter.TestMeasuringDelay";
}  // namespace meter

namespace ComPort {
// The section is matched with exact case in the default table, so this key finds its default only
// under the spelling "ComPort".
inline constexpr char Port[] = "ComPort.Port";
inline constexpr char LastBluetoothPort[] = "ComPort.LastBluetoothPort";
}  // namespace ComPort

namespace protocol {
inline constexpr char EnableAddPerson[] = "protocol.EnableAddPerson";
}  // namespace protocol

namespace fntweaks {
inline constexpr char CSVFieldSeparator[] = "fntweaks.CSVFieldSeparator";
inline constexpr char MinCountOnEstimation[] = "fntweaks.MinCountOnEstimation";
}  // namespace fntweaks

namespace report {
inline constexpr char MainReportFileName[] = "report.MainReportFileName";
inline constexpr char AnalyticsFile[] = "report.AnalyticsFile";
}  // namespace report

// The update check and the internet test; a blank address turns its use off.
namespace update {
inline constexpr char ServiceUrl[] = "update.ServiceUrl";
inline constexpr char InternetTestUrl[] = "update.InternetTestUrl";
inline constexpr char PublicationsUrl[] = "update.PublicationsUrl";
inline constexpr char WebSiteUrl[] = "update.WebSiteUrl";
}  // namespace update

namespace log {
// The log writer reads these four keys in the order of the bits mlApp, mlData, mlRead and
// mlVQPlus, together with log.format, in one opening of the store. A path that is blank after
// trimming writes no file for that kind.
inline constexpr char app[] = "log.app";
// A path may hold "%y", "%m" and "%d", filled with the date of each line. A relative path resolves
// against the log folder.
inline constexpr char data[] = "log.data";
inline constexpr char read[] = "log.read";
inline constexpr char vqcl[] = "log.vqcl";
// In this format, "%D" becomes the date, "%T" the time with milliseconds, and "%M" the composed
// line; any other '%' is copied as is.
inline constexpr char format[] = "log.format";
}  // namespace log

}  // namespace palvex::keys
