#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ondra::utils {

// What a masked secret is shown as. Its length says nothing about the secret.
inline constexpr std::string_view kMaskedSecret = "********";

// MaskParams hides the value of every "console_password" key of a parameters
// text. For valid JSON the value alone becomes kMaskedSecret, at any depth
// and for a key written with escapes, and every other byte stays as written
// (key order, spacing, number texts). A text that is not valid JSON, or that
// the decoders refuse for its depth or size (json_input.h), is shown as
// kMaskedSecret alone: in broken text no scanner can be sure where a value
// ends, and the decoder's error already says where the text is wrong.
std::string MaskParams(std::string_view paramsText);

// MaskCheckedParams is MaskParams for a text its caller has just decoded
// within the decoders' limits: the same masking without decoding it again.
// Given anything else it may show part of a secret.
std::string MaskCheckedParams(std::string_view paramsText);

// MaskArguments hides the argument after "--password" (and the value of a
// "--password=…" argument) and passes the parameters text that follows
// "--params" (or "--params=") through MaskParams. Every log line that shows
// tool arguments goes through it.
std::vector<std::string> MaskArguments(const std::vector<std::string>& args);

// MaskKnownSecrets replaces every occurrence of each non-empty secret in a
// free text (a line of the tool's output, which may echo its own command
// line) with kMaskedSecret. Secrets are tried in the order given; put a
// secret that contains another one first. A secret spelt with JSON escapes
// in any mix ("\u0026" for "&", as Go's encoder writes it, "\u0070" for
// "p"), and again inside a string that holds JSON, is found by decoding
// the escapes wherever they stand, up to four rounds deep; the escapes that
// spell it are masked with it.
std::string MaskKnownSecrets(std::string_view text, const std::vector<std::string>& secrets);

// MayHoldSecret tells cheaply whether MaskKnownSecrets could change text:
// a secret stands in it as written, or it holds an escape that may spell
// one. False for most lines, which then need no copy.
bool MayHoldSecret(std::string_view text, const std::vector<std::string>& secrets);

// SecretForms gives the ways a secret may stand in a tool's output line: as
// it is, and as JSON writes it inside a string (with its escapes, and again
// with every character beyond ASCII as \uXXXX). Longest first, no repeats,
// so it can go to MaskKnownSecrets as it is; empty for an empty secret.
std::vector<std::string> SecretForms(std::string_view secret);

// SecretsOfArguments gives every secret a list of tool arguments carries, in
// the order MaskKnownSecrets needs: the argument after "--password" (or of
// "--password=…") and every "console_password" text of the parameters after
// "--params" (or "--params="), in all their forms (SecretForms) and, for a
// console password, also as the parameters text writes it (in all the forms
// of that text too); a console password given as a number, as written and
// as an encoder writes that number.
std::vector<std::string> SecretsOfArguments(const std::vector<std::string>& args);

}  // namespace ondra::utils
