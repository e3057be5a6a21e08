# Installs the KX status-check module on the target. A target that reaches
# the public module repository installs it from there; an air-gapped target
# gets the release archive, downloaded here and uploaded to it.
plan installer::install_kx_status_check(
  TargetSpec $targets,
) {
  $module = 'ostrand-kx_status_check'
  $release = 'https://forge.ostrand.example/v3/files/ostrand-kx_status_check-4.2.0.tar.gz'

  $reachable = run_command(
    'ping -c 1 forge.ostrand.example',
    $targets,
    '_catch_errors' => true,
  )

  if $reachable.ok {
    run_task('installer::install_module', $targets,
      'module'   => $module,
      'airgapped' => false,
    )
  } else {
    out::message('The target cannot reach the module repository; uploading the module instead.')
    $download = run_task('installer::download', 'localhost', 'source' => $release)
    $local_file = strip($download.first.value['_output'])
    $remote_file = "/tmp/${basename($local_file)}"
    upload_file($local_file, $remote_file, $targets)
    run_task('installer::install_module', $targets,
      'module'   => $remote_file,
      'airgapped' => true,
    )
  }
}
