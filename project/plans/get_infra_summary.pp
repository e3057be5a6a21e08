# Reports what is installed on a KX primary server: the KX version, the
# primary and replica, the compilers, the database nodes, and whether corvane
# already manages the installation.
#
# The summary task reads node roles set by the status-check module, so that
# module is installed first when the target lacks it.
plan installer::get_infra_summary(
  TargetSpec $targets = 'localhost',
) {
  $check = run_command(
    'ostrand module list --render-as json | grep -q "kx_status_check"',
    $targets,
    '_catch_errors' => true,
  )

  unless $check.ok {
    out::message('The KX status check module is not installed on the target; installing it now.')
    run_plan('installer::install_kx_status_check', 'targets' => $targets)
  }

  $summary = run_task('installer::get_infra_summary', $targets)
  return $summary
}
