# Downloads $env:PT_source to a new temporary file. Prints only the file's
# path on success, so that a plan can use the output as it is.
$ErrorActionPreference = 'Stop'

if (-not $env:PT_source) {
  Write-Error 'no source address given'
  exit 1
}

$target = [System.IO.Path]::GetTempFileName()
try {
  $ProgressPreference = 'SilentlyContinue'
  Invoke-WebRequest -Uri $env:PT_source -OutFile $target -UseBasicParsing
} catch {
  Remove-Item -Force -ErrorAction SilentlyContinue $target
  Write-Error "download of $($env:PT_source) failed: $($_.Exception.Message)"
  exit 1
}

Write-Output $target
