// Names of the automation contract (BvkAutomation.xml beside this file): bus names, object
// paths and interfaces of both main programs.
#pragma once

namespace BvkDBus {

inline constexpr const char *SelkanwService = "org.bvk.Selkanw";
inline constexpr const char *VortanwService = "org.bvk.Vortanw";

inline constexpr const char *ApplicationPath = "/Application";
inline constexpr const char *DocumentsPath = "/Documents";
inline constexpr const char *DocumentPathPrefix = "/Documents/";
// CurrentDocument's answer when there is none.
inline constexpr const char *NoDocumentPath = "/";

inline constexpr const char *ISelkanApplication = "org.bvk.Selkanw.ISelkanApplication";
inline constexpr const char *ISelkanDocuments = "org.bvk.Selkanw.ISelkanDocuments";
inline constexpr const char *ISelkanDocument = "org.bvk.Selkanw.ISelkanDocument";
inline constexpr const char *SelkanwInstance = "org.bvk.Selkanw.Instance";

inline constexpr const char *IVortanApplication = "org.bvk.Vortanw.IVortanApplication";
inline constexpr const char *VortanwInstance = "org.bvk.Vortanw.Instance";

inline constexpr const char *HandOverCommandLine = "HandOverCommandLine";

// The error name of a failing member; the message carries the German text.
inline constexpr const char *ErrorName = "org.bvk.Error";

// Argument of a program started for automation: no welcome window, no file-type question.
inline constexpr const char *AutomationArgument = "--automation";

} // namespace BvkDBus
