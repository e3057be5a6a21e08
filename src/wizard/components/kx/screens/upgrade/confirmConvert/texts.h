/*
 * Holds the wording of the conversion screen: the fixed texts around the box and the field, and
 * the parts from which ChangesSummary puts together the summary. The parts are joined with nothing
 * between them, so each brings its own line breaks, and where neighbouring literals have none they
 * run on as one paragraph for the wrapping to break.
 */
#pragma once

// The conversion confirmation screen's own words.

namespace ondra::wizard::screens::upgrade::confirmConvert {

inline constexpr const char* kTitle = "Upgrade - Installation conversion required";

// Ends with a blank line, which sets the box apart. Its rows count among those kBoxRowsLess keeps
// free.
inline constexpr const char* kWarning =
    "WARNING: The conversion process automatically modifies the configuration of your KX\n"
    "installation. Carefully review the following summary of changes:\n\n";
inline constexpr const char* kReviewed =
    "When you have reviewed the summary of changes, press TAB.\n\n"
    "To run the conversion, type CONVERT and press ENTER.\n";
// Compared with the whole content of the field, case and spaces included. The prompt above and the
// error below spell the word out themselves, so all three have to change together.
inline constexpr const char* kConfirmWord = "CONVERT";
// No line break at the end: View adds it after styling the text.
inline constexpr const char* kNotConfirmed =
    "- You must type CONVERT and press ENTER to proceed with the conversion.";

// The summary of changes, part by part. The continuation lines of two
// bullets begin with a no-break space, which the Markdown renderer keeps,
// so they stay indented under their bullet.
inline constexpr const char* kPrimaryCertificates =
    "Certificate modifications\n"
    "Certificates on your primary server will get these additional certificate extensions.\n"
    " • Role: ostrand/server\n"
    " • Availability group: A\n"
    "Certificates for these infrastructure components in your installation will get the "
    "additional certificate extensions shown:\n";
// Added when a replica host is known. It has the primary's role but group B, where the primary is
// in group A.
inline constexpr const char* kReplicaCertificates =
    "Primary server replica:\n"
    " • Role: ostrand/server\n"
    " • Availability group: B\n";
inline constexpr const char* kDatabaseCertificates =
    "Primary PostgreSQL:\n"
    " • Role: ostrand/ostranddb-database\n"
    " • Availability group: A\n";
inline constexpr const char* kDatabaseReplicaCertificates =
    "PostgreSQL replica (database server replica): \n"
    " • Role: ostrand/ostranddb-database\n"
    " • Availability group: B\n";
// Added once for any number of compilers, naming both groups, since the hosts are not assigned
// here. The blank line at its end separates the certificates from the node groups.
inline constexpr const char* kCompilerCertificates =
    "Compiler hosts in Group A:\n"
    " • Authentication role: kx_compiler\n"
    " • Availability group: A\n"
    "Compiler hosts in Group B:\n"
    " • Authentication role: kx_compiler\n"
    " • Availability group: B\n\n";
// Part of every summary, whatever hosts there are. In the last paragraph the literals begin with a
// space because the ones before them end without one.
inline constexpr const char* kNodeGroups =
    "Additional node groups:\n"
    "The following Ostrand classes will be applied to define and create node groups in the KX "
    "console.\n"
    "• corvane::setup::node_manager_yaml: Creates a YAML file defining the primary host.\n"
    "• corvane::setup::node_manager: Sets up node groups for servers, PostgreSQL hosts,\n"
    "\u00A0 and compiler hosts, specifying addresses and relationships.\n"
    "• corvane::setup::convert_node_manager: Additional class included for setup related\n"
    "\u00A0 to node group conversion.\n\n"
    "Node groups are conditionally created based on the KX version. If your KX version is"
    " 2019.7.0 or newer, node groups are created using Ostrand code. If your KX version is older"
    " than 2019.7.0, you receive a message indicating that node groups cannot be created or"
    " updated until the corvane::upgrade plan is run.\n\n";
// Heads the next two texts, of which either or both may follow.
inline constexpr const char* kCompilerGrouping = "Compiler availability grouping:\n";
inline constexpr const char* kDisasterRecoveryGroups =
    "Because your installation includes disaster recovery, your compiler hosts will be divided "
    "into availability groups A and B.\n\n";
// Always the last part when present, so it ends without a line break.
inline constexpr const char* kCompilerGroups =
    "The availability groups for your compilers are determined either on the basis of facts"
    " gathered from your existing configuration or, if no facts are present, by distributing "
    "your compilers evenly based on a modulus of 2 calculation.";

}  // namespace ondra::wizard::screens::upgrade::confirmConvert
