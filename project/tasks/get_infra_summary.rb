#!/opt/ostrand/bin/ruby
# frozen_string_literal: true

# Asks the KX database service for the nodes of this installation and prints
# one JSON object describing it. Runs on the primary server, whose own agent
# certificate opens the database service.

require 'json'
require 'net/http'
require 'openssl'
require 'socket'
require 'uri'

SSL_DIR = '/etc/ostrand/ssl'
DB_PORT = 8081
BUILD_FACT = 'kx_build'
ROLE_FACT = 'kx_status_check_role'
MANAGED_ROLE = 'ostrand/server'
# The trusted certificate extension that corvane writes when it manages a node.
ROLE_EXTENSION = 'pp_role'

def certname
  `ostrand config print certname --section agent`.strip
end

def client(host)
  http = Net::HTTP.new(host, DB_PORT)
  http.use_ssl = true
  http.verify_mode = OpenSSL::SSL::VERIFY_PEER
  http.ca_file = File.join(SSL_DIR, 'certs', 'ca.pem')
  http.cert = OpenSSL::X509::Certificate.new(File.read(File.join(SSL_DIR, 'certs', "#{host}.pem")))
  http.key = OpenSSL::PKey.read(File.read(File.join(SSL_DIR, 'private_keys', "#{host}.pem")))
  http
end

def query(http, pql)
  uri = URI("/pdb/query/v4?query=#{URI.encode_www_form_component(pql)}")
  response = http.get(uri.to_s)
  raise "database query failed (#{response.code}): #{response.body}" unless response.is_a?(Net::HTTPSuccess)

  JSON.parse(response.body)
end

def facts_named(http, name)
  query(http, %(facts[certname, value] { name = "#{name}" })).to_h { |f| [f['certname'], f['value']] }
end

def nodes_with_role(roles, role)
  roles.select { |_node, value| value == role }.keys.sort
end

def managed?(http, node)
  trusted = query(http, %(facts[value] { name = "trusted" and certname = "#{node}" }))
  extensions = trusted.dig(0, 'value', 'extensions') || {}
  extensions[ROLE_EXTENSION] == MANAGED_ROLE
end

def summary(http)
  builds = facts_named(http, BUILD_FACT)
  roles = facts_named(http, ROLE_FACT).select { |node, _| builds.key?(node) }

  primary = nodes_with_role(roles, 'primary').first
  raise 'no node carries the primary role' if primary.nil?

  compilers = nodes_with_role(roles, 'compiler')
  compilers = nodes_with_role(roles, 'legacy_compiler') if compilers.empty?
  databases = nodes_with_role(roles, 'database')
  replica = nodes_with_role(roles, 'replica').first

  result = {
    'kx_version' => builds[primary].to_s,
    'primary_host' => primary,
    'convert_required' => !managed?(http, primary),
  }
  result['replica_host'] = replica if replica
  result['compilers'] = compilers unless compilers.empty?
  result['primary_postgresql_host'] = databases.first unless databases.empty?
  result['replica_postgresql_host'] = databases.last if databases.length >= 2
  result
end

begin
  host = certname.empty? ? Socket.gethostname : certname
  puts JSON.generate(summary(client(host)))
rescue StandardError => e
  puts JSON.generate('_error' => { 'msg' => e.message, 'kind' => 'installer/get_infra_summary' })
  exit 1
end
