/*
 * Picks where secrets are kept: the keyring when it reports itself available, else the fallback
 * store along with a notice naming fallbackPath; ChosenSecretStore makes this choice once, at
 * first use.
 */
#include "marketplace/SecretStoreChoice.h"

#include "platform/ISecretStore.h"

namespace bw::marketplace {

SecretStoreChoice chooseSecretStore(ISecretStore& keyring, ISecretStore& fallback,
                                    const QString& fallbackPath) {
  if (keyring.available()) return SecretStoreChoice{&keyring, true, QString()};
  return SecretStoreChoice{
      &fallback, false,
      QStringLiteral("No keyring is running: the marketplace keys and tokens are kept in ") +
          fallbackPath + QStringLiteral(", readable by you only.")};
}

}  // namespace bw::marketplace
