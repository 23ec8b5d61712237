#pragma once

class PaymentRepository;

// Loads the repository again after the data changed underneath (a restore, a sync). A failure is
// logged, not shown: the repository keeps its load error and the dashboard offers the retry.
void reloadLogged(PaymentRepository& repository);
